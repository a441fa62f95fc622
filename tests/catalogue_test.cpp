#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "tests/scenario_data.h"
#include "vehicles/catalogue.h"

namespace {

using test::title;

struct PageCase {
    std::string caption;
    int count;
    const char* first;
    const char* last;
};

const PageCase PAGES[VEHICLE_CATEGORY_COUNT] = {
    {title("BIKES"), 33, "AKUMA", "VADER"},
    {title("Cars, Vans, Trucks A"), 29, "ADDER", "BOXVILLE2"},
    {title("Cars, Vans, Trucks A"), 29, "BOXVILLE3", "CUTTER"},
    {title("Cars, Vans, Trucks D"), 31, "DILETTANTE", "FUGITIVE"},
    {title("Cars, Vans, Trucks D"), 32, "FUROREGT", "LGUARD"},
    {title("Cars, Vans, Trucks M"), 32, "MANANA", "POLICE3"},
    {title("Cars, Vans, Trucks M"), 32, "POLICE4", "RUMPO2"},
    {title("Cars, Vans, Trucks S"), 32, "SABREGT", "SURFER2"},
    {title("Cars, Vans, Trucks S"), 32, "SURGE", "ZTYPE"},
    {title("Trailers"), 18, "ARMYTANKER", "TVTRAILER"},
    {title("Boats"), 13, "SUBMERSIBLE2", "TROPIC"},
    {title("Planes"), 16, "CARGOPLANE", "VESTRA"},
    {title("Helis"), 14, "ANNIHILATOR", "VALKYRIE"},
};

constexpr int BOATS = 10;

// FNV-1a 64 of all 343 names in page order, joined by line feeds, worked out once from
// the list of names the catalogue was written from: a changed letter anywhere changes it.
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

TEST(Catalogue, PagesHaveTheirCaptionsCountsAndEnds) {
    for (int k = 0; k < VEHICLE_CATEGORY_COUNT; ++k) {
        const VehicleCategory& page = vehicleCatalogue[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(page.caption, PAGES[k].caption);
        EXPECT_EQ(page.count, PAGES[k].count);
        EXPECT_STREQ(page.names[0], PAGES[k].first);
        EXPECT_STREQ(page.names[page.count - 1], PAGES[k].last);
    }
}

TEST(Catalogue, NamesAreWellFormedSortedAndEachOnExactlyOnePage) {
    std::set<std::string> seen;
    int total = 0;
    for (int k = 0; k < VEHICLE_CATEGORY_COUNT; ++k) {
        const VehicleCategory& page = vehicleCatalogue[k];
        for (int i = 0; i < page.count; ++i) {
            const std::string name = page.names[i];
            ++total;
            EXPECT_TRUE(seen.insert(name).second) << name << " appears twice";
            EXPECT_GE(name.size(), 3u) << name;
            EXPECT_LE(name.size(), 12u) << name;
            EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) {
                return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            })) << name;
            if (k != BOATS && i > 0) {
                EXPECT_LT(std::string(page.names[i - 1]), name) << "page " << k;
            }
        }
    }
    EXPECT_EQ(total, 343);
    for (const char* shortName : {"BMX", "PCJ", "BUS", "FBI", "FQ2", "JET", "TR2", "TR3", "TR4"}) {
        EXPECT_EQ(seen.count(shortName), 1u) << shortName;
    }
}

}  // namespace
