#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "tests/scenario_data.h"
#include "vehicles/catalogue.h"

namespace {

using test::title;

struct PageCase {
    std::string caption;
    int count;
};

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

// FNV-1a 64 of all 343 names in page order, joined by line feeds, worked out once from
// the list of names the catalogue was written from: a changed, added, dropped or moved
// name anywhere changes it. With each page's count it fixes every page's names.
constexpr std::uint64_t NAMES_FINGERPRINT = 0xcba707c56c91c925ull;

std::uint64_t fnv1a64(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return hash;
}

TEST(Catalogue, EveryNameIsSpeltAsListedInPageOrder) {
    std::string joined;
    for (const VehicleCategory& page : vehicleCatalogue) {
        for (int i = 0; i < page.count; ++i) {
            if (!joined.empty()) joined += '\n';
            joined += page.names[i];
        }
    }
    EXPECT_EQ(fnv1a64(joined), NAMES_FINGERPRINT);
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
