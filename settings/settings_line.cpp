#include "settings/settings_line.h"

#include <algorithm>
#include <bit>
#include <cstring>

// Sized by the declarations, so a missing name would be a null: the checks fail the build.
constexpr const char* KEY_BINDING_NAMES[KEY_BINDING_COUNT] = {
    "bActivate", "bSelect", "bBack", "bUp", "bDown", "bLeft", "bRight", "bInto",
};
static_assert(KEY_BINDING_NAMES[KEY_BINDING_COUNT - 1] != nullptr, "a button's name is missing");

constexpr const char* FAVORITE_KEY_NAMES[FAVORITE_COUNT] = {
    "Model_1_FoV",  "Model_2_FoV",  "Model_3_FoV",  "Model_4_FoV",  "Model_5_FoV",
    "Model_6_FoV",  "Model_7_FoV",  "Model_8_FoV",  "Model_9_FoV",  "Model_10_FoV",
    "Model_11_FoV", "Model_12_FoV", "Model_13_FoV", "Model_14_FoV", "Model_15_FoV",
};
static_assert(FAVORITE_KEY_NAMES[FAVORITE_COUNT - 1] != nullptr, "a favourite's key is missing");

// Within a chain the first key found wins, so one line sets at most one favourite per
// chain, and keys of two chains on one line both get its word. The uneven split (five,
// five, four, one) is how the plug-in has always read a file: another would change what
// an existing line that names several keys sets.
constexpr FavoriteChain FAVORITE_CHAINS[FAVORITE_CHAIN_COUNT] = {
    {0, 4},
    {5, 9},
    {10, 13},
    {14, 14},
};

// Sized by the declaration: a missing chain would be a row of zeros.
static constexpr bool chainsCoverEveryFavoriteOnce() {
    int next = 0;
    for (const FavoriteChain& chain : FAVORITE_CHAINS) {
        if (chain.first != next || chain.last < chain.first) return false;
        next = chain.last + 1;
    }
    return next == FAVORITE_COUNT;
}
static_assert(chainsCoverEveryFavoriteOnce(), "the chains must cover the favourites in order");

// One bit for each blank's code, all below 64.
static constexpr std::uint64_t BLANK_BITS =
    1ull << ' ' | 1ull << '\t' | 1ull << '\n' | 1ull << '\v' | 1ull << '\f' | 1ull << '\r';

bool isSettingsBlank(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < 64 && (BLANK_BITS >> code & 1) != 0;
}

static std::string_view skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSettingsBlank(text[i])) ++i;
    return text.substr(i);
}

// A signed decimal number at the start of `text`, after blanks: an optional sign, then
// digits up to the first other character.
static void readNumber(std::string_view text, SettingsLine& read) {
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const std::int64_t limit =
        negative ? -std::int64_t{SETTINGS_NUMBER_MIN} : std::int64_t{SETTINGS_NUMBER_MAX};
    std::int64_t magnitude = 0;
    std::size_t digits = 0;
    for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
        if (magnitude <= limit) magnitude = magnitude * 10 + (text[digits] - '0');
    }
    read.afterNumber = text.substr(digits);
    if (digits == 0) {
        read.value = ValueRead::NoNumber;
    } else if (magnitude > limit) {
        read.value = ValueRead::OutOfRange;
    } else {
        read.value = ValueRead::Number;
        read.number = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    }
}

static constexpr unsigned char is(unsigned char c, char wanted) {
    return c == static_cast<unsigned char>(wanted);
}

// Every blank is a byte up to ' ', which one comparison without a branch finds, so that
// the compiler may test a block's bytes together: a word may run the whole line.
static constexpr bool blanksUpToSpace() { return BLANK_BITS >> (' ' + 1) == 0; }
static_assert(blanksUpToSpace(), "a block without a byte up to ' ' must hold no blank");

static constexpr std::size_t WORD_BLOCK = 256;

static bool blockMayHoldBlank(const unsigned char* block) {
    unsigned char any = 0;
    for (std::size_t at = 0; at < WORD_BLOCK; ++at) any |= block[at] <= ' ';
    return any != 0;
}

// The length of the word at the start of `text`, whose first `known` bytes are known to
// hold no blank.
static std::size_t wordLength(std::string_view text, std::size_t known) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t length = std::min(known, text.size());
    while (length + WORD_BLOCK <= text.size()) {
        if (blockMayHoldBlank(bytes + length)) {
            for (const std::size_t end = length + WORD_BLOCK; length < end; ++length)
                if (isSettingsBlank(text[length])) return length;
        } else {
            length += WORD_BLOCK;
        }
    }
    while (length < text.size() && !isSettingsBlank(text[length])) ++length;
    return length;
}

static std::string_view firstWord(std::string_view text, std::size_t known) {
    if (known == 0) text = skipBlanks(text);
    return text.substr(0, wordLength(text, known));
}

// A name is found at once where it may stand: a key name by its second byte, which no
// two key names share, and a favourite key by the one or two digits after
// FAVORITE_NAME_START; the rest of that one name is then compared.

static constexpr std::size_t nameLength(const char* name) {
    std::size_t length = 0;
    while (name[length] != '\0') ++length;
    return length;
}

static constexpr unsigned char byteAt(const char* text, std::size_t at) {
    return static_cast<unsigned char>(text[at]);
}

static constexpr int NO_NAME = -1;

struct KeyBySecondByte {
    signed char slot[256];
};

static constexpr KeyBySecondByte keysBySecondByte() {
    KeyBySecondByte table{};
    for (signed char& slot : table.slot) slot = NO_NAME;
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot)
        table.slot[byteAt(KEY_BINDING_NAMES[slot], 1)] = static_cast<signed char>(slot);
    return table;
}

static constexpr KeyBySecondByte KEY_BY_SECOND_BYTE = keysBySecondByte();

static constexpr bool keysFoundBySecondByte() {
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        const char* name = KEY_BINDING_NAMES[slot];
        if (name[0] != BINDING_NAME_START || KEY_BY_SECOND_BYTE.slot[byteAt(name, 1)] != slot)
            return false;
    }
    return true;
}
static_assert(keysFoundBySecondByte(),
              "each key name must start with 'b' and a second byte of its own");

// A favourite key's digits: the first, and the second or the '_' that ends a single one.
constexpr std::size_t FAVORITE_DIGITS_AT = FAVORITE_NAME_START.size();
constexpr int DIGIT_COUNT = 10;
constexpr int SINGLE_DIGIT = DIGIT_COUNT;  // the second place holds the '_' after the first

static constexpr int digitOf(unsigned char c) { return c >= '0' && c <= '9' ? c - '0' : NO_NAME; }

static constexpr int secondPlaceOf(unsigned char c) { return c == '_' ? SINGLE_DIGIT : digitOf(c); }

struct FavoriteByDigits {
    signed char index[DIGIT_COUNT][DIGIT_COUNT + 1];
};

static constexpr FavoriteByDigits favoritesByDigits() {
    FavoriteByDigits table{};
    for (auto& row : table.index)
        for (signed char& index : row) index = NO_NAME;
    for (int index = 0; index < FAVORITE_COUNT; ++index) {
        const char* name = FAVORITE_KEY_NAMES[index];
        table.index[digitOf(byteAt(name, FAVORITE_DIGITS_AT))]
                   [secondPlaceOf(byteAt(name, FAVORITE_DIGITS_AT + 1))] =
            static_cast<signed char>(index);
    }
    return table;
}

static constexpr FavoriteByDigits FAVORITE_BY_DIGITS = favoritesByDigits();

static constexpr bool favoritesFoundByDigits() {
    for (int index = 0; index < FAVORITE_COUNT; ++index) {
        const std::string_view name = FAVORITE_KEY_NAMES[index];
        if (!name.starts_with(FAVORITE_NAME_START)) return false;
        const int first = digitOf(byteAt(name.data(), FAVORITE_DIGITS_AT));
        const int second = secondPlaceOf(byteAt(name.data(), FAVORITE_DIGITS_AT + 1));
        if (first < 0 || second < 0 || FAVORITE_BY_DIGITS.index[first][second] != index)
            return false;
    }
    return true;
}
static_assert(favoritesFoundByDigits(),
              "each favourite key must be \"Model_\" and digits of its own, then '_'");

// A fact of each name of a kind, in the names' order.
template <class Fact, int COUNT>
struct PerName {
    Fact of[COUNT];
};

template <class Fact, int COUNT>
static constexpr PerName<Fact, COUNT> perName(const char* const (&names)[COUNT],
                                              Fact (*factOf)(const char*)) {
    PerName<Fact, COUNT> facts{};
    for (int i = 0; i < COUNT; ++i) facts.of[i] = factOf(names[i]);
    return facts;
}

static constexpr auto KEY_NAME_LENGTHS = perName(KEY_BINDING_NAMES, nameLength);
static constexpr auto FAVORITE_NAME_LENGTHS = perName(FAVORITE_KEY_NAMES, nameLength);

// Whether `name` stands at `at`, whose first `known` bytes are known to match. A plain
// loop: the names are a few bytes long, fewer than a call's own cost.
static bool nameStandsAt(std::string_view line, std::size_t at, const char* name,
                         std::size_t length, std::size_t known) {
    if (line.size() - at < length) return false;
    for (std::size_t i = known; i < length; ++i) {
        if (line[at + i] != name[i]) return false;
    }
    return true;
}

// The one key name that may stand at `at`, where a BINDING_NAME_START stands and two
// bytes may be read, or NO_NAME.
static int keySlotAt(const unsigned char* at) { return KEY_BY_SECOND_BYTE.slot[at[1]]; }

// The one favourite key that may stand at `at`, by its digits, where FAVORITE_DIGITS_AT
// + 2 bytes may be read, or NO_NAME.
static int favoriteIndexAt(const unsigned char* at) {
    const int first = digitOf(at[FAVORITE_DIGITS_AT]);
    const int second = secondPlaceOf(at[FAVORITE_DIGITS_AT + 1]);
    return first < 0 || second < 0 ? NO_NAME : FAVORITE_BY_DIGITS.index[first][second];
}

static const unsigned char* bytesAt(std::string_view line, std::size_t at) {
    return reinterpret_cast<const unsigned char*>(line.data()) + at;
}

// The slot of the key name at `at`, where a BINDING_NAME_START stands, or NO_NAME.
static int keyNameAt(std::string_view line, std::size_t at) {
    if (line.size() - at < 2) return NO_NAME;
    const int slot = keySlotAt(bytesAt(line, at));
    if (slot == NO_NAME ||
        !nameStandsAt(line, at, KEY_BINDING_NAMES[slot], KEY_NAME_LENGTHS.of[slot], 2))
        return NO_NAME;
    return slot;
}

// The index of the favourite key at `at`, where its first byte stands, or NO_NAME.
static int favoriteNameAt(std::string_view line, std::size_t at) {
    if (line.size() - at < FAVORITE_DIGITS_AT + 2) return NO_NAME;
    const int index = favoriteIndexAt(bytesAt(line, at));
    if (index == NO_NAME ||
        !nameStandsAt(line, at, FAVORITE_KEY_NAMES[index], FAVORITE_NAME_LENGTHS.of[index], 1))
        return NO_NAME;
    return index;
}

// What a byte is to the byte-by-byte scan: the first byte of a name of either kind, or
// a mark that a value follows.
enum ByteRole : unsigned char { OTHER_BYTE, KEY_START, FAVORITE_START, COLON, EQUALS };

struct ByteRoles {
    ByteRole of[256];
};

static constexpr ByteRoles byteRoles() {
    ByteRoles roles{};
    roles.of[static_cast<unsigned char>(BINDING_NAME_START)] = KEY_START;
    roles.of[static_cast<unsigned char>(FAVORITE_NAME_START[0])] = FAVORITE_START;
    roles.of[static_cast<unsigned char>(':')] = COLON;
    roles.of[static_cast<unsigned char>('=')] = EQUALS;
    return roles;
}

static constexpr ByteRoles BYTE_ROLES = byteRoles();

// What a scan of a line met: one bit for each name the line holds, whatever its
// position, and the first ':' and '=' among the bytes it looked at one by one.
struct NamesFound {
    std::uint32_t keys = 0;
    std::uint32_t favorites = 0;
    std::size_t colon = std::string_view::npos;
    std::size_t equals = std::string_view::npos;
    bool everyByteSeen = true;      // so colon and equals are the line's first
    unsigned char lastCode = 0;     // the candidate code of the name found last; 0 before one
    std::size_t noBlankBefore = 0;  // the line holds no blank before this
};

// Only a name's first byte has a role, so the scan goes on after a name it found.
template <int COUNT>
static constexpr bool roleOnlyAtStart(const char* const (&names)[COUNT]) {
    for (const char* name : names) {
        for (std::size_t at = 1; name[at] != '\0'; ++at) {
            if (BYTE_ROLES.of[byteAt(name, at)] != OTHER_BYTE) return false;
        }
    }
    return true;
}
static_assert(roleOnlyAtStart(KEY_BINDING_NAMES) && roleOnlyAtStart(FAVORITE_KEY_NAMES),
              "a name must not hold the first byte of a name, ':' or '=' after its own first");

// Bytes every name of a kind has at fixed places, tested without a branch (as is) so
// that the compiler may test a block's places together.
static constexpr unsigned char rowOf(unsigned char c) { return c & 0xe0; }
constexpr unsigned char UPPER_ROW = 0x40;  // '@', 'A'..'Z' and four signs
constexpr unsigned char LOWER_ROW = 0x60;  // '`', 'a'..'z' and four signs

// A filter may pass what holds no name, not miss a name. Here: 'b', an uppercase second
// byte, then either the "p" of the three-byte "bUp" or fourth and fifth bytes that are
// both lowercase as far as their common bits tell, which a line of a key's first three
// bytes repeated fails.
static constexpr std::size_t KEY_FILTER_REACH = 5;
static constexpr unsigned char mayStartKeyName(const unsigned char* at) {
    return is(at[0], BINDING_NAME_START) & (rowOf(at[1]) == UPPER_ROW) &
           ((rowOf(at[3] & at[4]) == LOWER_ROW) | is(at[2], 'p'));
}

// 'M', then the 'F' after one digit and '_' or after two.
static constexpr std::size_t FAVORITE_END_AT = FAVORITE_DIGITS_AT + 2;
static constexpr std::size_t FAVORITE_FILTER_REACH = FAVORITE_END_AT + 2;
static constexpr unsigned char mayStartFavoriteName(const unsigned char* at) {
    return is(at[0], FAVORITE_NAME_START[0]) &
           (is(at[FAVORITE_END_AT], 'F') | is(at[FAVORITE_END_AT + 1], 'F'));
}

static constexpr std::size_t FILTER_REACH = std::max(KEY_FILTER_REACH, FAVORITE_FILTER_REACH);

// A name's bytes, then `pad` up to the filters' reach: what a filter sees where the name
// stands, whatever follows it.
struct FilterWindow {
    unsigned char bytes[FILTER_REACH];
};

static constexpr FilterWindow windowOf(const char* name, unsigned char pad) {
    FilterWindow window{};
    const std::size_t length = nameLength(name);
    for (std::size_t i = 0; i < FILTER_REACH; ++i)
        window.bytes[i] = i < length ? byteAt(name, i) : pad;
    return window;
}

template <int COUNT>
static constexpr bool filterPasses(const char* const (&names)[COUNT],
                                   unsigned char (*filter)(const unsigned char*)) {
    for (const char* name : names) {
        for (int pad = 0; pad < 256; ++pad) {
            if (!filter(windowOf(name, static_cast<unsigned char>(pad)).bytes)) return false;
        }
    }
    return true;
}
static_assert(filterPasses(KEY_BINDING_NAMES, mayStartKeyName) &&
                  filterPasses(FAVORITE_KEY_NAMES, mayStartFavoriteName),
              "a block's test must let every name through");

// What tells the names apart where a filter passed: a key name's second byte, or the
// sum of a favourite key's two bytes after FAVORITE_NAME_START. Returned XORed with
// `expected`, and 0 where neither filter passed. Where no name stands the code means
// nothing, so a block whose candidates all carry the code of a name already found holds
// no name not yet found.
static constexpr unsigned char codeBesides(const unsigned char* at, unsigned char expected) {
    const auto key = static_cast<unsigned char>(-mayStartKeyName(at));
    const auto favorite = static_cast<unsigned char>(-mayStartFavoriteName(at));
    const auto digits =
        static_cast<unsigned char>(at[FAVORITE_DIGITS_AT] + at[FAVORITE_DIGITS_AT + 1]);
    return static_cast<unsigned char>((key & (at[1] ^ expected)) |
                                      (favorite & (digits ^ expected)));
}

static constexpr unsigned char codeOf(const char* name) {
    return codeBesides(windowOf(name, 0).bytes, 0);
}

static constexpr auto KEY_CODES = perName(KEY_BINDING_NAMES, codeOf);
static constexpr auto FAVORITE_CODES = perName(FAVORITE_KEY_NAMES, codeOf);

static constexpr bool everyNameHasACodeOfItsOwn() {
    unsigned char codes[KEY_BINDING_COUNT + FAVORITE_COUNT] = {};
    std::size_t count = 0;
    for (unsigned char code : KEY_CODES.of) codes[count++] = code;
    for (unsigned char code : FAVORITE_CODES.of) codes[count++] = code;
    for (std::size_t i = 0; i < count; ++i) {
        if (codes[i] == 0) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (codes[j] == codes[i]) return false;
    }
    return true;
}
static_assert(everyNameHasACodeOfItsOwn(), "each name needs a code of its own, not 0");

static void noteKey(NamesFound& found, int slot) {
    found.keys |= 1u << slot;
    found.lastCode = KEY_CODES.of[slot];
}

static void noteFavorite(NamesFound& found, int index) {
    found.favorites |= 1u << index;
    found.lastCode = FAVORITE_CODES.of[index];
}

static void findNamesFrom(std::string_view line, std::size_t at, std::size_t end,
                          NamesFound& found) {
    for (; at < end; ++at) {
        const ByteRole role = BYTE_ROLES.of[byteAt(line.data(), at)];
        if (role == OTHER_BYTE) continue;
        int name = NO_NAME;
        switch (role) {
            case OTHER_BYTE: break;
            case KEY_START:
                if ((name = keyNameAt(line, at)) == NO_NAME) break;
                noteKey(found, name);
                at += KEY_NAME_LENGTHS.of[name] - 1;
                break;
            case FAVORITE_START:
                if ((name = favoriteNameAt(line, at)) == NO_NAME) break;
                noteFavorite(found, name);
                at += FAVORITE_NAME_LENGTHS.of[name] - 1;
                break;
            case COLON: found.colon = std::min(found.colon, at); break;
            case EQUALS: found.equals = std::min(found.equals, at); break;
        }
    }
}

// Where a filter passed in a long line, the one name it may be is compared whole, as
// two words: 16 bytes from the place, masked to the name's length.
constexpr std::size_t NAME_WORD_BYTES = 2 * sizeof(std::uint64_t);

struct NameWords {
    std::uint64_t bytes[2];
    std::uint64_t mask[2];
};

// The number a load of a word from memory gives, whatever the machine's byte order, where
// the bytes from `at` are those of `text`, and 0 past its end.
static constexpr std::uint64_t wordOf(const char* text, std::size_t length, std::size_t at,
                                      unsigned char (*byteOf)(const char*, std::size_t)) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < sizeof word && at + i < length; ++i) {
        const std::size_t place = std::endian::native == std::endian::little ? i : 7 - i;
        word |= std::uint64_t{byteOf(text, at + i)} << 8 * place;
    }
    return word;
}

static constexpr unsigned char everyBit(const char*, std::size_t) { return 0xff; }

static constexpr NameWords wordsOf(const char* name) {
    const std::size_t length = nameLength(name);
    return {{wordOf(name, length, 0, byteAt), wordOf(name, length, 8, byteAt)},
            {wordOf(name, length, 0, everyBit), wordOf(name, length, 8, everyBit)}};
}

static constexpr auto KEY_WORDS = perName(KEY_BINDING_NAMES, wordsOf);
static constexpr auto FAVORITE_WORDS = perName(FAVORITE_KEY_NAMES, wordsOf);

template <int COUNT>
static constexpr bool namesFitWords(const PerName<std::size_t, COUNT>& lengths) {
    for (std::size_t length : lengths.of)
        if (length > NAME_WORD_BYTES) return false;
    return true;
}
static_assert(namesFitWords(KEY_NAME_LENGTHS) && namesFitWords(FAVORITE_NAME_LENGTHS),
              "a name must fit the two words it is compared by");

static std::uint64_t wordAt(const unsigned char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

static bool wordsStandAt(const unsigned char* at, const NameWords& name) {
    return (((wordAt(at) ^ name.bytes[0]) & name.mask[0]) |
            ((wordAt(at + 8) ^ name.bytes[1]) & name.mask[1])) == 0;
}

// The name at `at`, where a filter passed and NAME_WORD_BYTES may be read, is noted.
static void noteNameAt(const unsigned char* at, NamesFound& found) {
    if (is(at[0], BINDING_NAME_START)) {
        const int slot = keySlotAt(at);
        if (slot != NO_NAME && wordsStandAt(at, KEY_WORDS.of[slot])) noteKey(found, slot);
        return;
    }
    const int index = favoriteIndexAt(at);
    if (index != NO_NAME && wordsStandAt(at, FAVORITE_WORDS.of[index])) noteFavorite(found, index);
}

// Long lines are tested a block at a time; only a block where a name not yet found may
// start is looked at again, at the places where a filter passed.
static constexpr std::size_t NAME_BLOCK = 128;
static constexpr std::size_t BLOCK_REACH = std::max(FILTER_REACH, NAME_WORD_BYTES);

// Whether a block holds a candidate code besides `expected`, and whether it may hold a
// blank, in the same pass: a favourite's word may run the whole line.
struct BlockTest {
    unsigned char otherCode = 0;
    unsigned char mayHoldBlank = 0;
};

static BlockTest testBlock(const unsigned char* block, unsigned char expected) {
    BlockTest test;
    for (std::size_t at = 0; at < NAME_BLOCK; ++at) {
        test.otherCode |= codeBesides(block + at, expected);
        test.mayHoldBlank |= block[at] <= ' ';
    }
    return test;
}

// Eight marks of 0 or 1 as the eight low bits of a number, the first mark the lowest:
// the product puts mark i at bit 56 + i, and no two of its terms share a bit, so nothing
// carries. Where the first byte in memory is the word's highest, the factor is reversed.
static constexpr std::uint64_t GATHER_MARKS =
    std::endian::native == std::endian::little ? 0x0102040810204080 : 0x8040201008040201;

static std::uint64_t bitsOfMarks(const unsigned char* marks) {
    return wordAt(marks) * GATHER_MARKS >> 56;
}

// Each place with a code besides the last name's is marked, and the marks made into
// bits, so that only those places are visited, in one run per 64.
static void findNamesInBlock(const unsigned char* block, NamesFound& found) {
    unsigned char passes[NAME_BLOCK];
    const unsigned char expected = found.lastCode;
    for (std::size_t at = 0; at < NAME_BLOCK; ++at)
        passes[at] = codeBesides(block + at, expected) != 0;
    for (std::size_t run = 0; run < NAME_BLOCK; run += 64) {
        std::uint64_t bits = 0;
        for (std::size_t word = 0; word < 64; word += 8)
            bits |= bitsOfMarks(passes + run + word) << word;
        for (; bits != 0; bits &= bits - 1)
            noteNameAt(block + run + static_cast<std::size_t>(std::countr_zero(bits)), found);
    }
}

static NamesFound namesIn(std::string_view line) {
    NamesFound found;
    const unsigned char* bytes = bytesAt(line, 0);
    std::size_t at = 0;
    // Whole blocks while the test and the words may read past one; the rest byte by byte.
    for (; at + NAME_BLOCK + BLOCK_REACH <= line.size(); at += NAME_BLOCK) {
        const BlockTest test = testBlock(bytes + at, found.lastCode);
        if (test.mayHoldBlank == 0 && found.noBlankBefore == at) found.noBlankBefore += NAME_BLOCK;
        if (test.otherCode != 0) findNamesInBlock(bytes + at, found);
        found.everyByteSeen = false;
    }
    findNamesFrom(line, at, line.size(), found);
    return found;
}

// Where the value of a key line starts: after the first ':', or the whole line.
static void readBinding(std::string_view line, const NamesFound& found, SettingsLine& read) {
    if (found.keys == 0) return;
    // The first in slot order wins, wherever it stands in the line.
    read.slot = std::countr_zero(found.keys);
    const std::size_t colon = found.everyByteSeen ? found.colon : line.find(':');
    read.hasColon = colon != std::string_view::npos;
    readNumber(read.hasColon ? line.substr(colon + 1) : line, read);
}

static void readFavorites(std::string_view line, const NamesFound& found, SettingsLine& read) {
    if (found.favorites == 0) return;
    for (const FavoriteChain& chain : FAVORITE_CHAINS) {
        // The chain's bits of the names found; the lowest is its first key in the line.
        const std::uint32_t inChain =
            found.favorites >> chain.first & ((2u << (chain.last - chain.first)) - 1);
        if (inChain != 0)
            read.favorites[read.favoriteCount++] = chain.first + std::countr_zero(inChain);
    }
    const std::size_t equals = found.everyByteSeen ? found.equals : line.find('=');
    read.hasEquals = equals != std::string_view::npos;
    const std::size_t wordFrom = read.hasEquals ? equals + 1 : 0;
    read.word = firstWord(line.substr(wordFrom),
                          found.noBlankBefore > wordFrom ? found.noBlankBefore - wordFrom : 0);
}

static constexpr std::size_t shortestKeyName() {
    std::size_t shortest = KEY_NAME_LENGTHS.of[0];
    for (std::size_t length : KEY_NAME_LENGTHS.of) shortest = std::min(shortest, length);
    for (std::size_t length : FAVORITE_NAME_LENGTHS.of) shortest = std::min(shortest, length);
    return shortest;
}

// Lines shorter than every key name, blank lines above all, are passed over at once.
static constexpr std::size_t SHORTEST_KEY_NAME = shortestKeyName();

SettingsLine readSettingsLine(std::string_view line) {
    SettingsLine read;
    if (line.size() < SHORTEST_KEY_NAME) return read;
    const NamesFound found = namesIn(line);
    readBinding(line, found, read);
    readFavorites(line, found, read);
    return read;
}

// The line as read: without the carriage return before its line feed, and cut to the
// line limit.
static std::string_view withoutReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

static std::string_view lineAsRead(std::string_view line) {
    line = withoutReturn(line);
    return {line.data(), std::min(line.size(), SETTINGS_LINE_LIMIT)};
}

static std::string_view keptPart(SettingsLineSplitter& splitter, std::string_view line) {
    splitter.lineCut = splitter.dropping || withoutReturn(line).size() > SETTINGS_LINE_LIMIT;
    splitter.dropping = false;
    splitter.heldSize = 0;
    return lineAsRead(line);
}

// Keeps what fits of a line's start; past that, the bytes up to the line feed are
// dropped.
static void hold(SettingsLineSplitter& splitter, std::string_view bytes) {
    const std::size_t kept = std::min(bytes.size(), sizeof splitter.held - splitter.heldSize);
    std::memcpy(splitter.held + splitter.heldSize, bytes.data(), kept);
    splitter.heldSize += kept;
    splitter.dropping = splitter.dropping || kept < bytes.size();
}

void restartSettingsLines(SettingsLineSplitter& splitter) {
    splitter.heldSize = 0;
    splitter.dropping = false;
    splitter.lineCut = false;
}

bool nextLineOfRead(std::string_view& bytes, std::string_view& line) {
    if (bytes.empty()) return false;
    const char* start = bytes.data();
    const auto* feed = static_cast<const char*>(std::memchr(start, '\n', bytes.size()));
    const std::size_t end = feed == nullptr ? bytes.size() : static_cast<std::size_t>(feed - start);
    line = lineAsRead({start, end});
    bytes =
        feed == nullptr ? std::string_view() : std::string_view(feed + 1, bytes.size() - end - 1);
    return true;
}

bool nextSettingsLine(SettingsLineSplitter& splitter, std::string_view& bytes,
                      std::string_view& line) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
        hold(splitter, bytes);
        bytes = {};
        return false;
    }
    if (splitter.heldSize == 0) {
        line = keptPart(splitter, bytes.substr(0, end));
    } else {
        hold(splitter, bytes.substr(0, end));
        line = keptPart(splitter, {splitter.held, splitter.heldSize});
    }
    bytes.remove_prefix(end + 1);
    return true;
}

bool lastSettingsLine(SettingsLineSplitter& splitter, std::string_view& line) {
    if (splitter.heldSize == 0) return false;
    line = keptPart(splitter, {splitter.held, splitter.heldSize});
    return true;
}
