/*
 * Builds the constant table of vehicle pages that a menu or a checker can index by page number.
 * Each list below holds one page's model names; categoryPage joins a list to its group's caption
 * and its length, and vehicleCatalogue puts the pages in the order of VEHICLE_GROUPS. A
 * compile-time check then walks the finished table against the page counts in the header, so
 * lists, table and header have to change together. The header must stay included here: its extern
 * declaration gives the constant table external linkage, without which other sources could not
 * link to it.
 */
#include "vehicles/catalogue.h"

#include <cstddef>

// The model names of each page, in display order. Every page but the boats is sorted.
static constexpr const char* BIKES[] = {
    "AKUMA",  "BAGGER",   "BATI",     "BATI2",      "BLAZER",   "BLAZER2",  "BLAZER3",
    "BMX",    "CARBONRS", "CRUISER",  "DAEMON",     "DOUBLE",   "ENDURO",   "FAGGIO2",
    "FIXTER", "HAKUCHOU", "HEXER",    "INNOVATION", "LECTRO",   "MOWER",    "NEMESIS",
    "PCJ",    "POLICEB",  "RUFFIAN",  "SANCHEZ",    "SANCHEZ2", "SCORCHER", "SOVEREIGN",
    "THRUST", "TRIBIKE",  "TRIBIKE2", "TRIBIKE3",   "VADER",
};

// The first half of the names from A to C. The sorted order runs on across the break, from
// BOXVILLE2 here to BOXVILLE3 at the top of CARS_A_2, so a new name goes where it sorts across
// both lists. The halves need not be equally long, as each page takes its count from its own list.
static constexpr const char* CARS_A_1[] = {
    "ADDER",   "AIRBUS",   "AIRTUG",  "ALPHA",    "AMBULANCE", "ASEA",   "ASEA2",       "ASTEROPE",
    "BALLER",  "BALLER2",  "BANSHEE", "BARRACKS", "BARRACKS2", "BENSON", "BFINJECTION", "BIFF",
    "BIFTA",   "BISON",    "BISON2",  "BISON3",   "BJXL",      "BLADE",  "BLISTA",      "BLISTA2",
    "BLISTA3", "BOBCATXL", "BODHI2",  "BOXVILLE", "BOXVILLE2",
};

static constexpr const char* CARS_A_2[] = {
    "BOXVILLE3", "BTYPE",     "BUCCANEER",  "BUFFALO",  "BUFFALO2", "BUFFALO3",
    "BULLDOZER", "BULLET",    "BURRITO",    "BURRITO2", "BURRITO3", "BURRITO4",
    "BURRITO5",  "BUS",       "CADDY",      "CADDY2",   "CAMPER",   "CARBONIZZARE",
    "CASCO",     "CAVALCADE", "CAVALCADE2", "CHEETAH",  "COACH",    "COGCABRIO",
    "COMET2",    "COQUETTE",  "COQUETTE2",  "CRUSADER", "CUTTER",
};

// Names from D to L, continued by CARS_D_2: this page ends at FUGITIVE and the next begins at
// FUROREGT.
static constexpr const char* CARS_D_1[] = {
    "DILETTANTE", "DILETTANTE2", "DLOADER",  "DOCKTUG",  "DOMINATOR", "DOMINATOR2", "DUBSTA",
    "DUBSTA2",    "DUBSTA3",     "DUKES",    "DUKES2",   "DUMP",      "DUNE",       "DUNE2",
    "ELEGY2",     "EMPEROR",     "EMPEROR2", "EMPEROR3", "ENTITYXF",  "EXEMPLAR",   "F620",
    "FBI",        "FBI2",        "FELON",    "FELON2",   "FELTZER2",  "FIRETRUK",   "FLATBED",
    "FORKLIFT",   "FQ2",         "FUGITIVE",
};

static constexpr const char* CARS_D_2[] = {
    "FUROREGT", "FUSILADE", "FUTO",        "GAUNTLET",  "GAUNTLET2",  "GBURRITO", "GLENDALE",
    "GRANGER",  "GRESLEY",  "GUARDIAN",    "HABANERO",  "HANDLER",    "HAULER",   "HOTKNIFE",
    "HUNTLEY",  "INFERNUS", "INGOT",       "INSURGENT", "INSURGENT2", "INTRUDER", "ISSI2",
    "JACKAL",   "JB700",    "JESTER",      "JESTER2",   "JOURNEY",    "KALAHARI", "KHAMELION",
    "KURUMA",   "KURUMA2",  "LANDSTALKER", "LGUARD",
};

// Names from M to R; the break falls within the police cars, between POLICE3 and POLICE4.
static constexpr const char* CARS_M_1[] = {
    "MANANA", "MARSHALL", "MASSACRO", "MASSACRO2", "MESA",     "MESA2",   "MESA3",   "MINIVAN",
    "MIXER",  "MIXER2",   "MONROE",   "MONSTER",   "MULE",     "MULE2",   "NINEF",   "NINEF2",
    "ORACLE", "ORACLE2",  "PACKER",   "PANTO",     "PARADISE", "PATRIOT", "PBUS",    "PENUMBRA",
    "PEYOTE", "PHANTOM",  "PHOENIX",  "PICADOR",   "PIGALLE",  "POLICE",  "POLICE2", "POLICE3",
};

static constexpr const char* CARS_M_2[] = {
    "POLICE4",   "POLICEOLD1", "POLICEOLD2", "POLICET",    "PONY",   "PONY2",     "POUNDER",
    "PRAIRIE",   "PRANGER",    "PREMIER",    "PRIMO",      "RADI",   "RANCHERXL", "RANCHERXL2",
    "RAPIDGT",   "RAPIDGT2",   "RATLOADER",  "RATLOADER2", "REBEL",  "REBEL2",    "REGINA",
    "RENTALBUS", "RHAPSODY",   "RHINO",      "RIOT",       "RIPLEY", "ROCOTO",    "ROMERO",
    "RUBBLE",    "RUINER",     "RUMPO",      "RUMPO2",
};

// Names from S to Z, with the break between SURFER2 and SURGE.
static constexpr const char* CARS_S_1[] = {
    "SABREGT", "SADLER",    "SADLER2",  "SANDKING",  "SANDKING2", "SCHAFTER2", "SCHWARZER",
    "SCRAP",   "SEMINOLE",  "SENTINEL", "SENTINEL2", "SERRANO",   "SHERIFF",   "SHERIFF2",
    "SLAMVAN", "SLAMVAN2",  "SPEEDO",   "SPEEDO2",   "STALION",   "STALION2",  "STANIER",
    "STINGER", "STINGERGT", "STOCKADE", "STOCKADE3", "STRATUM",   "STRETCH",   "SULTAN",
    "SUPERD",  "SURANO",    "SURFER",   "SURFER2",
};

static constexpr const char* CARS_S_2[] = {
    "SURGE",     "TACO",        "TAILGATER",    "TAXI",         "TECHNICAL", "TIPTRUCK",
    "TIPTRUCK2", "TORNADO",     "TORNADO2",     "TORNADO3",     "TORNADO4",  "TOURBUS",
    "TOWTRUCK",  "TOWTRUCK2",   "TRACTOR",      "TRACTOR2",     "TRACTOR3",  "TRASH",
    "TURISMOR",  "UTILLITRUCK", "UTILLITRUCK2", "UTILLITRUCK3", "VACCA",     "VIGEROVOLTIC",
    "VOODOO2",   "WARRENER",    "WASHINGTON",   "YOUGA",        "ZENTORNO",  "ZION",
    "ZION2",     "ZTYPE",
};

static constexpr const char* TRAILERS[] = {
    "ARMYTANKER",  "ARMYTRAILER", "ARMYTRAILER2", "BALETRAILER",  "BOATTRAILER", "GRAINTRAILER",
    "RAKETRAILER", "TANKER",      "TR2",          "TR3",          "TR4",         "TRAILERLOGS",
    "TRAILERS",    "TRAILERS2",   "TRAILERS3",    "TRAILERSMALL", "TRFLAT",      "TVTRAILER",
};

static constexpr const char* BOATS[] = {
    "SUBMERSIBLE2", "SUNTRAP", "SPEEDER", "SUBMERSIBLE", "SEASHARK", "SEASHARK2", "SQUALO",
    "MARQUIS",      "DINGHY",  "DINGHY2", "JETMAX",      "PREDATOR", "TROPIC",
};

static constexpr const char* PLANES[] = {
    "CARGOPLANE", "CUBAN800", "DODO",   "DUSTER", "HYDRA", "JET",   "LAZER",  "LUXOR",
    "MAMMATUS",   "MILJET",   "SHAMAL", "STUNT",  "TITAN", "VELUM", "VELUM2", "VESTRA",
};

static constexpr const char* HELIS[] = {
    "ANNIHILATOR", "BLIMP",    "BUZZARD",  "BUZZARD2", "CARGOBOB", "CARGOBOB2", "CARGOBOB3",
    "FROGGER",     "FROGGER2", "MAVERICK", "POLMAV",   "SAVAGE",   "SKYLIFT",   "VALKYRIE",
};

// Takes the list by reference to an array, so that N is deduced from it: TRAILERS gives a count of
// 18 with no number to keep in step. A plain pointer would not compile here. The page stores only
// pointers, which stay valid because the lists have static storage.
template <std::size_t N>
static constexpr CataloguePage categoryPage(VehicleGroupId group, const char* const (&names)[N]) {
    // The caption is the group's own pointer, not a copy of its text, which the comparison in
    // everyPageInItsGroup relies on.
    return {VEHICLE_GROUPS[group].caption, names, static_cast<int>(N)};
}

// Sized by the declaration, so a missing page would be a row of nulls: the check below
// fails the build instead, as it does for a page out of its group's place.
constexpr CataloguePage vehicleCatalogue[CATALOGUE_PAGE_COUNT] = {
    categoryPage(GROUP_BIKES, BIKES),     categoryPage(GROUP_CARS_A, CARS_A_1),
    categoryPage(GROUP_CARS_A, CARS_A_2), categoryPage(GROUP_CARS_D, CARS_D_1),
    categoryPage(GROUP_CARS_D, CARS_D_2), categoryPage(GROUP_CARS_M, CARS_M_1),
    categoryPage(GROUP_CARS_M, CARS_M_2), categoryPage(GROUP_CARS_S, CARS_S_1),
    categoryPage(GROUP_CARS_S, CARS_S_2), categoryPage(GROUP_TRAILERS, TRAILERS),
    categoryPage(GROUP_BOATS, BOATS),     categoryPage(GROUP_PLANES, PLANES),
    categoryPage(GROUP_HELIS, HELIS),
};

// Evaluated by the compiler through the static_assert below, which is why the table is constexpr
// and not merely const.
static constexpr bool everyPageInItsGroup() {
    for (int page = 0; page < CATALOGUE_PAGE_COUNT; ++page) {
        const CataloguePage& category = vehicleCatalogue[page];
        // Rows without an initialiser are zeroed, so a page left out shows up as null names at the
        // end of the table.
        if (category.names == nullptr) return false;
        // Compares addresses, not words: both sides must come from the same VEHICLE_GROUPS entry.
        // For page 4, groupOfPage passes the groups starting at pages 1 and 3 and stops before the
        // one at 5, giving group 2, GROUP_CARS_D, which is where CARS_D_2 stands. The two pages of
        // a car group share a caption, so their order between themselves rests on the table alone.
        if (category.caption != VEHICLE_GROUPS[groupOfPage(page)].caption) return false;
    }
    return true;
}
static_assert(everyPageInItsGroup(), "a page of the catalogue is missing or out of its group");
