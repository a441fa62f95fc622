/*
 * Fills a simulated world with the vehicle catalogue, adding each page's first `count` names as
 * vehicle models.
 */
#include "harness/catalogue_models.h"

#include "vehicles/catalogue.h"

namespace harness {

void addCatalogue(sim::World& world) {
    for (const CataloguePage& page : vehicleCatalogue) {
        for (int i = 0; i < page.count; ++i) world.addModel(page.names[i], sim::ModelKind::Vehicle);
    }
}

}  // namespace harness
