#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "vehicles/catalogue.h"

namespace {

// A model's name as the game's model-name hash takes it from the catalogue: upper-case
// letters and digits; and each name on one page only, or one model would stand twice.
TEST(Catalogue, EveryNameIsAModelNameOnOnePageOnly) {
    std::map<std::string, int> pageOf;
    for (int k = 0; k < CATALOGUE_PAGE_COUNT; ++k) {
        const CataloguePage& page = vehicleCatalogue[k];
        EXPECT_GT(page.count, 0) << "page " << k;
        for (int i = 0; i < page.count; ++i) {
            const std::string name = page.names[i];
            SCOPED_TRACE("page " + std::to_string(k) + ", entry " + std::to_string(i));
            EXPECT_FALSE(name.empty());
            for (const char c : name) {
                EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c)) ||
                            std::isdigit(static_cast<unsigned char>(c)))
                    << name;
            }
            const auto [earlier, added] = pageOf.emplace(name, k);
            EXPECT_TRUE(added) << name << " is on page " << earlier->second << " too";
        }
    }
}

}  // namespace
