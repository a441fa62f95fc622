/*
 * Checks the vehicle catalogue against two references: a flat list of names read from disk, and a
 * table of each page's caption and count. The name test walks the pages with one running position
 * in the list, so it stops at the first name that is missing, added or moved. The table test fixes
 * where one page ends and the next begins, which the flat list cannot show.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/scenario_data.h"
#include "vehicles/catalogue.h"

namespace {

using test::title;

struct PageCase {
    std::string caption;
    int count;
};

// Rows stand in catalogue order, and the counts add up to the list's 343 names. A row left out
// would still compile, as an empty caption and a count of 0.
const PageCase PAGES[VEHICLE_CATEGORY_COUNT] = {
    {title("BIKES"), 33},
    {title("Cars, Vans, Trucks A"), 29},
    {title("Cars, Vans, Trucks A"), 29},
    {title("Cars, Vans, Trucks D"), 31},
    {title("Cars, Vans, Trucks D"), 32},
    {title("Cars, Vans, Trucks M"), 32},
    {title("Cars, Vans, Trucks M"), 32},
    {title("Cars, Vans, Trucks S"), 32},
    {title("Cars, Vans, Trucks S"), 32},
    {title("Trailers"), 18},
    {title("Boats"), 13},
    {title("Planes"), 16},
    {title("Helis"), 14},
};

// tests/catalogue_names.txt: all 343 names in page order, one a line, from the list of
// names the catalogue was written from. With each page's count it fixes every page's names.
std::vector<std::string> listedNames() {
    // A file that cannot be opened gives an empty list, which the caller has to check.
    std::ifstream in(CATALOGUE_NAMES);
    std::vector<std::string> names;
    for (std::string name; std::getline(in, name);) names.push_back(name);
    return names;
}

TEST(Catalogue, EveryNameIsSpeltAsListedInPageOrder) {
    const std::vector<std::string> listed = listedNames();
    ASSERT_FALSE(listed.empty()) << "cannot read " << CATALOGUE_NAMES;
    std::size_t at = 0;
    for (int k = 0; k < VEHICLE_CATEGORY_COUNT; ++k) {
        const VehicleCategory& page = vehicleCatalogue[k];
        for (int i = 0; i < page.count; ++i, ++at) {
            // A catalogue longer than the list fails on this text instead of reading beyond the
            // vector.
            const std::string listedName = at < listed.size() ? listed[at] : "(past the list)";
            ASSERT_EQ(page.names[i], listedName)
                << "the first name that differs: page " << k << ", entry " << i << ", line "
                << at + 1 << " of " << CATALOGUE_NAMES;
        }
    }
    EXPECT_EQ(at, listed.size()) << "the list goes on past the catalogue's last name";
}

TEST(Catalogue, PagesHaveTheirCaptionsAndCounts) {
    for (int k = 0; k < VEHICLE_CATEGORY_COUNT; ++k) {
        const VehicleCategory& page = vehicleCatalogue[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(page.caption, PAGES[k].caption);
        EXPECT_EQ(page.count, PAGES[k].count);
    }
}

}  // namespace
