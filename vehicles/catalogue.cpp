#include "vehicles/catalogue.h"

#include <cstddef>

// The model names of each page, in display order. Every page but the boats is sorted.
static const char* const PAGE_0_NAMES[] = {
    // BIKES
    "AKUMA",  "BAGGER",   "BATI",     "BATI2",      "BLAZER",   "BLAZER2",  "BLAZER3",
    "BMX",    "CARBONRS", "CRUISER",  "DAEMON",     "DOUBLE",   "ENDURO",   "FAGGIO2",
    "FIXTER", "HAKUCHOU", "HEXER",    "INNOVATION", "LECTRO",   "MOWER",    "NEMESIS",
    "PCJ",    "POLICEB",  "RUFFIAN",  "SANCHEZ",    "SANCHEZ2", "SCORCHER", "SOVEREIGN",
    "THRUST", "TRIBIKE",  "TRIBIKE2", "TRIBIKE3",   "VADER",
};

static const char* const PAGE_1_NAMES[] = {
    // Cars, Vans, Trucks A
    "ADDER",   "AIRBUS",   "AIRTUG",  "ALPHA",    "AMBULANCE", "ASEA",   "ASEA2",       "ASTEROPE",
    "BALLER",  "BALLER2",  "BANSHEE", "BARRACKS", "BARRACKS2", "BENSON", "BFINJECTION", "BIFF",
    "BIFTA",   "BISON",    "BISON2",  "BISON3",   "BJXL",      "BLADE",  "BLISTA",      "BLISTA2",
    "BLISTA3", "BOBCATXL", "BODHI2",  "BOXVILLE", "BOXVILLE2",
};

static const char* const PAGE_2_NAMES[] = {
    // Cars, Vans, Trucks A
    "BOXVILLE3", "BTYPE",     "BUCCANEER",  "BUFFALO",  "BUFFALO2", "BUFFALO3",
    "BULLDOZER", "BULLET",    "BURRITO",    "BURRITO2", "BURRITO3", "BURRITO4",
    "BURRITO5",  "BUS",       "CADDY",      "CADDY2",   "CAMPER",   "CARBONIZZARE",
    "CASCO",     "CAVALCADE", "CAVALCADE2", "CHEETAH",  "COACH",    "COGCABRIO",
    "COMET2",    "COQUETTE",  "COQUETTE2",  "CRUSADER", "CUTTER",
};

static const char* const PAGE_3_NAMES[] = {
    // Cars, Vans, Trucks D
    "DILETTANTE", "DILETTANTE2", "DLOADER",  "DOCKTUG",  "DOMINATOR", "DOMINATOR2", "DUBSTA",
    "DUBSTA2",    "DUBSTA3",     "DUKES",    "DUKES2",   "DUMP",      "DUNE",       "DUNE2",
    "ELEGY2",     "EMPEROR",     "EMPEROR2", "EMPEROR3", "ENTITYXF",  "EXEMPLAR",   "F620",
    "FBI",        "FBI2",        "FELON",    "FELON2",   "FELTZER2",  "FIRETRUK",   "FLATBED",
    "FORKLIFT",   "FQ2",         "FUGITIVE",
};

static const char* const PAGE_4_NAMES[] = {
    // Cars, Vans, Trucks D
    "FUROREGT", "FUSILADE", "FUTO",        "GAUNTLET",  "GAUNTLET2",  "GBURRITO", "GLENDALE",
    "GRANGER",  "GRESLEY",  "GUARDIAN",    "HABANERO",  "HANDLER",    "HAULER",   "HOTKNIFE",
    "HUNTLEY",  "INFERNUS", "INGOT",       "INSURGENT", "INSURGENT2", "INTRUDER", "ISSI2",
    "JACKAL",   "JB700",    "JESTER",      "JESTER2",   "JOURNEY",    "KALAHARI", "KHAMELION",
    "KURUMA",   "KURUMA2",  "LANDSTALKER", "LGUARD",
};

static const char* const PAGE_5_NAMES[] = {
    // Cars, Vans, Trucks M
    "MANANA", "MARSHALL", "MASSACRO", "MASSACRO2", "MESA",     "MESA2",   "MESA3",   "MINIVAN",
    "MIXER",  "MIXER2",   "MONROE",   "MONSTER",   "MULE",     "MULE2",   "NINEF",   "NINEF2",
    "ORACLE", "ORACLE2",  "PACKER",   "PANTO",     "PARADISE", "PATRIOT", "PBUS",    "PENUMBRA",
    "PEYOTE", "PHANTOM",  "PHOENIX",  "PICADOR",   "PIGALLE",  "POLICE",  "POLICE2", "POLICE3",
};

static const char* const PAGE_6_NAMES[] = {
    // Cars, Vans, Trucks M
    "POLICE4",   "POLICEOLD1", "POLICEOLD2", "POLICET",    "PONY",   "PONY2",     "POUNDER",
    "PRAIRIE",   "PRANGER",    "PREMIER",    "PRIMO",      "RADI",   "RANCHERXL", "RANCHERXL2",
    "RAPIDGT",   "RAPIDGT2",   "RATLOADER",  "RATLOADER2", "REBEL",  "REBEL2",    "REGINA",
    "RENTALBUS", "RHAPSODY",   "RHINO",      "RIOT",       "RIPLEY", "ROCOTO",    "ROMERO",
    "RUBBLE",    "RUINER",     "RUMPO",      "RUMPO2",
};

static const char* const PAGE_7_NAMES[] = {
    // Cars, Vans, Trucks S
    "SABREGT", "SADLER",    "SADLER2",  "SANDKING",  "SANDKING2", "SCHAFTER2", "SCHWARZER",
    "SCRAP",   "SEMINOLE",  "SENTINEL", "SENTINEL2", "SERRANO",   "SHERIFF",   "SHERIFF2",
    "SLAMVAN", "SLAMVAN2",  "SPEEDO",   "SPEEDO2",   "STALION",   "STALION2",  "STANIER",
    "STINGER", "STINGERGT", "STOCKADE", "STOCKADE3", "STRATUM",   "STRETCH",   "SULTAN",
    "SUPERD",  "SURANO",    "SURFER",   "SURFER2",
};

static const char* const PAGE_8_NAMES[] = {
    // Cars, Vans, Trucks S
    "SURGE",     "TACO",        "TAILGATER",    "TAXI",         "TECHNICAL", "TIPTRUCK",
    "TIPTRUCK2", "TORNADO",     "TORNADO2",     "TORNADO3",     "TORNADO4",  "TOURBUS",
    "TOWTRUCK",  "TOWTRUCK2",   "TRACTOR",      "TRACTOR2",     "TRACTOR3",  "TRASH",
    "TURISMOR",  "UTILLITRUCK", "UTILLITRUCK2", "UTILLITRUCK3", "VACCA",     "VIGEROVOLTIC",
    "VOODOO2",   "WARRENER",    "WASHINGTON",   "YOUGA",        "ZENTORNO",  "ZION",
    "ZION2",     "ZTYPE",
};

static const char* const PAGE_9_NAMES[] = {
    // Trailers
    "ARMYTANKER",  "ARMYTRAILER", "ARMYTRAILER2", "BALETRAILER",  "BOATTRAILER", "GRAINTRAILER",
    "RAKETRAILER", "TANKER",      "TR2",          "TR3",          "TR4",         "TRAILERLOGS",
    "TRAILERS",    "TRAILERS2",   "TRAILERS3",    "TRAILERSMALL", "TRFLAT",      "TVTRAILER",
};

static const char* const PAGE_10_NAMES[] = {
    // Boats
    "SUBMERSIBLE2", "SUNTRAP", "SPEEDER", "SUBMERSIBLE", "SEASHARK", "SEASHARK2", "SQUALO",
    "MARQUIS",      "DINGHY",  "DINGHY2", "JETMAX",      "PREDATOR", "TROPIC",
};

static const char* const PAGE_11_NAMES[] = {
    // Planes
    "CARGOPLANE", "CUBAN800", "DODO",   "DUSTER", "HYDRA", "JET",   "LAZER",  "LUXOR",
    "MAMMATUS",   "MILJET",   "SHAMAL", "STUNT",  "TITAN", "VELUM", "VELUM2", "VESTRA",
};

static const char* const PAGE_12_NAMES[] = {
    // Helis
    "ANNIHILATOR", "BLIMP",    "BUZZARD",  "BUZZARD2", "CARGOBOB", "CARGOBOB2", "CARGOBOB3",
    "FROGGER",     "FROGGER2", "MAVERICK", "POLMAV",   "SAVAGE",   "SKYLIFT",   "VALKYRIE",
};

template <std::size_t N>
static constexpr VehicleCategory categoryPage(const char* caption, const char* const (&names)[N]) {
    return {caption, names, static_cast<int>(N)};
}

const VehicleCategory vehicleCatalogue[VEHICLE_CATEGORY_COUNT] = {
    categoryPage(MENU_TITLE_INDENT "BIKES", PAGE_0_NAMES),
    categoryPage(MENU_TITLE_INDENT "Cars, Vans, Trucks A", PAGE_1_NAMES),
    categoryPage(MENU_TITLE_INDENT "Cars, Vans, Trucks A", PAGE_2_NAMES),
    categoryPage(MENU_TITLE_INDENT "Cars, Vans, Trucks D", PAGE_3_NAMES),
    categoryPage(MENU_TITLE_INDENT "Cars, Vans, Trucks D", PAGE_4_NAMES),
    categoryPage(MENU_TITLE_INDENT "Cars, Vans, Trucks M", PAGE_5_NAMES),
    categoryPage(MENU_TITLE_INDENT "Cars, Vans, Trucks M", PAGE_6_NAMES),
    categoryPage(MENU_TITLE_INDENT "Cars, Vans, Trucks S", PAGE_7_NAMES),
    categoryPage(MENU_TITLE_INDENT "Cars, Vans, Trucks S", PAGE_8_NAMES),
    categoryPage(MENU_TITLE_INDENT "Trailers", PAGE_9_NAMES),
    categoryPage(MENU_TITLE_INDENT "Boats", PAGE_10_NAMES),
    categoryPage(MENU_TITLE_INDENT "Planes", PAGE_11_NAMES),
    categoryPage(MENU_TITLE_INDENT "Helis", PAGE_12_NAMES),
};
