#include "adif.h"

#include <charconv>

#include "base/plain_numbers.h"
#include "base/text_columns.h"

namespace beamheading {

namespace {

constexpr std::size_t BLOCK_BYTES = 1 << 16;
// A field longer than this is no field of a QSO the program reads.
constexpr std::size_t MOST_FIELD_BYTES = 1 << 20;
// A field's name, length and type: "<NAME:LENGTH:TYPE>" is never this long.
constexpr std::size_t MOST_TAG_BYTES = 256;

// A field's name in lower case, in a room of its own: the names the program
// reads are short, and a longer one is none of them.
class LowerName {
public:
    explicit LowerName(std::string_view text) : size_(std::min(text.size(), sizeof text_)) {
        for (std::size_t i = 0; i < size_; ++i) text_[i] = lowerAscii(text[i]);
        if (text.size() > sizeof text_) size_ = 0;
    }
    std::string_view view() const { return {text_, size_}; }

private:
    char text_[24];
    std::size_t size_;
};

// "<EOR>" in any case within a value: a length that runs past the record.
bool holdsEndOfRecord(std::string_view value) {
    for (std::size_t at = value.find('<'); at != std::string_view::npos; at = value.find('<', at + 1)) {
        if (LowerName(value.substr(at, 5)).view() == "<eor>") return true;
    }
    return false;
}

bool endsAField(std::string_view text, std::size_t at) {
    return at >= text.size() || text[at] == '<' || text[at] == ' ' || text[at] == '\r' || text[at] == '\n' ||
           text[at] == '\t';
}

// The byte where `characters` UTF-8 characters from `at` end, or npos when
// the text ends first.
std::size_t afterCharacters(std::string_view text, std::size_t at, std::size_t characters) {
    for (; characters > 0; --characters) {
        if (at >= text.size()) return std::string_view::npos;
        at += std::max<std::size_t>(1, utf8SequenceLength(text, at));
    }
    return at <= text.size() ? at : std::string_view::npos;
}

// The fields only ADIF's header holds: one among the records is a header
// (two exports joined, say).
bool isOnlyHeaderField(std::string_view name) {
    for (const std::string_view field : {"adif_ver", "created_timestamp", "programid", "programversion"}) {
        if (name == field) return true;
    }
    return name.starts_with("userdef");
}

// The fields of ADIF's header: what a header may hold.
bool isHeaderField(std::string_view name) { return isOnlyHeaderField(name) || name.starts_with("app_"); }

class AdifParser {
public:
    AdifParser(const std::function<void(const QsoRecord&)>& take, const std::function<void(const AdifFault&)>& refuse)
        : take_(take), refuse_(refuse) {}

    /// Takes what it can of `text` from `at`; returns where it stopped (a
    /// field not yet whole). `atEnd`: no more text comes.
    std::size_t parse(std::string_view text, bool atEnd) {
        std::size_t at = 0;
        for (;;) {
            const std::size_t open = text.find('<', at);
            if (open == std::string_view::npos) return text.size();
            std::size_t close = text.find('>', open);
            if (close != std::string_view::npos && close - open > MOST_TAG_BYTES) close = std::string_view::npos;
            if (close == std::string_view::npos) {
                if (!atEnd && text.size() - open <= MOST_TAG_BYTES) return open;  // not whole yet
                // A '<' that begins no field: text of a comment.
                at = open + 1;
                continue;
            }
            const std::string_view inside = text.substr(open + 1, close - open - 1);
            if (const std::size_t inner = inside.find('<'); inner != std::string_view::npos) {
                // "<NOTES:3abc<EOR>": a field never closed; the next '<' begins what follows.
                if (!inHeader_ && broken_.empty()) {
                    broken_ = "the field <" + wireText(inside.substr(0, std::min<std::size_t>(inner, 40))) +
                              " is never closed by '>'";
                }
                at = open + 1 + inner;
                continue;
            }
            const std::size_t colon = inside.find(':');
            const LowerName lowered(inside.substr(0, colon));
            const std::string_view name = lowered.view();
            // A header that never ends (no <EOH>): the records begin at the
            // first field that is not a header's, and that is said.
            if (inHeader_ && colon != std::string_view::npos && !isHeaderField(name)) {
                inHeader_ = false;
                refuse_({0, "the header has no <EOH>; the records are read from the first field of one (<" +
                                wireText(inside.substr(0, std::min<std::size_t>(colon, 20))) + ">)"});
            }
            // A header among the records (two exports joined with cat): it
            // ends a record not yet ended, which is kept, and said.
            if (!inHeader_ && (isOnlyHeaderField(name) || (colon == std::string_view::npos && name == "eoh"))) {
                if (any_ || !broken_.empty()) {
                    const long before = number_;
                    endRecord();
                    if (number_ > before) {
                        refuse_({0, "record " + std::to_string(number_) +
                                        " had no <EOR> before a header among the records; it is kept"});
                    }
                }
                inHeader_ = name != "eoh";
            }
            if (colon == std::string_view::npos) {
                if (name == "eoh") {
                    inHeader_ = false;
                    record_ = QsoRecord{};
                    broken_.clear();
                    any_ = false;
                } else if (name == "eor") {
                    endRecord();
                } else if (!inHeader_ && !name.empty() && broken_.empty()) {
                    broken_ = "the field <" + wireText(inside.substr(0, 40)) + "> has no length";
                }
                at = close + 1;
                continue;
            }
            // <NAME:LENGTH> or <NAME:LENGTH:TYPE>
            std::string_view lengthText = inside.substr(colon + 1);
            lengthText = lengthText.substr(0, lengthText.find(':'));
            std::size_t length = 0;
            const auto [end, error] = std::from_chars(lengthText.data(), lengthText.data() + lengthText.size(), length);
            if (error != std::errc() || end != lengthText.data() + lengthText.size() || length > MOST_FIELD_BYTES) {
                if (!inHeader_ && broken_.empty()) {
                    broken_ = "the field <" + wireText(inside.substr(0, 40)) + "> has no length ADIF reads";
                }
                at = close + 1;
                continue;
            }
            const std::size_t data = close + 1;
            // Not whole yet, or what follows it is not yet here to tell bytes from characters.
            if (!atEnd && data + 4 * length + 1 > text.size()) return open;
            std::size_t after = data + length;
            // Bytes, as ADIF counts, where they end as a field does: the length
            // decides, whatever the data holds ("tnx <EOR> fb" in a comment). Or
            // characters, where the logger meant them.
            bool fits = after <= text.size() && endsAField(text, after);
            if (!fits) {
                const std::size_t characters = afterCharacters(text, data, length);
                if (characters != std::string_view::npos && endsAField(text, characters)) {
                    after = characters;
                    fits = true;
                } else if (characters == std::string_view::npos && !atEnd) {
                    return open;
                }
            }
            const std::string_view value = text.substr(data, std::min(after, text.size()) - data);
            // A length that ends nowhere a field can, over the record's end:
            // a length that is wrong.
            if (after > text.size() || (!fits && holdsEndOfRecord(value))) {
                if (!inHeader_ && broken_.empty()) {
                    broken_ = "the field <" + wireText(inside.substr(0, 40)) + "> runs past the record's end";
                }
                cutShort_ = after > text.size();
                at = data;  // the <EOR> inside is the record's end
                continue;
            }
            cutShort_ = false;
            if (!inHeader_) setField(name, value);
            sawHeaderField_ = sawHeaderField_ || inHeader_;
            at = after;
        }
    }

    AdifEnding finish() {
        const AdifEnding ending{!inHeader_ && (any_ || !broken_.empty()), inHeader_ && sawHeaderField_, cutShort_};
        // The last record without its <EOR>: taken, or refused as any record is.
        if (any_ || !broken_.empty()) endRecord();
        return ending;
    }

    void startsWithHeader(bool header) { inHeader_ = header; }

private:
    void setField(std::string_view name, std::string_view value) {
        std::string* field = nullptr;
        if (name == "call")
            field = &record_.call;
        else if (name == "band")
            field = &record_.band;
        else if (name == "freq")
            field = &record_.frequency;
        else if (name == "dxcc")
            field = &record_.dxcc;
        else if (name == "gridsquare")
            field = &record_.gridsquare;
        else if (name == "lat")
            field = &record_.latitude;
        else if (name == "lon")
            field = &record_.longitude;
        else if (name == "qsl_rcvd")
            field = &record_.qslReceived;
        else if (name == "lotw_qsl_rcvd")
            field = &record_.lotwQslReceived;
        else if (name == "mode")
            field = &record_.mode;
        else if (name == "qso_date")
            field = &record_.date;
        else if (name == "time_on")
            field = &record_.timeOn;
        else if (name == "submode")
            field = &record_.submode;
        // Blanks around a value say nothing ("<BAND:4> 20m", "<DXCC:4>291 ").
        if (field != nullptr) field->assign(trimBlanks(value));
        any_ = true;
    }

    void refuseRecord(const std::string& what) {
        ++number_;
        refuse_({number_, what});
        record_ = QsoRecord{};
        broken_.clear();
        any_ = false;
    }

    void endRecord() {
        if (!broken_.empty()) {
            refuseRecord(broken_);
            return;
        }
        if (!any_) return;  // an <EOR> with nothing before it
        ++number_;
        if (record_.call.empty()) {
            refuse_({number_, "the record has no CALL"});
        } else {
            record_.number = number_;
            take_(record_);
        }
        record_ = QsoRecord{};
        any_ = false;
    }

    const std::function<void(const QsoRecord&)>& take_;
    const std::function<void(const AdifFault&)>& refuse_;
    QsoRecord record_;
    std::string broken_;  // why the record being read is refused
    bool inHeader_ = false;
    bool sawHeaderField_ = false;
    bool cutShort_ = false;  // the last field read ran past the end of the text
    bool any_ = false;
    long number_ = 0;
};

}  // namespace

AdifEnding readAdif(const std::function<std::size_t(char* into, std::size_t most)>& read,
              const std::function<void(const QsoRecord&)>& take, const std::function<void(const AdifFault&)>& refuse) {
    AdifParser parser(take, refuse);
    std::string text;
    bool first = true;
    std::vector<char> block(BLOCK_BYTES);
    for (;;) {
        const std::size_t got = read(block.data(), block.size());
        text.append(block.data(), got);
        if (first && (got > 0 || text.empty())) {
            // A header is any text before the first field that does not begin with '<'.
            const std::size_t start = text.find_first_not_of(" \t\r\n\xef\xbb\xbf");
            if (start == std::string::npos && got > 0) continue;
            parser.startsWithHeader(start != std::string::npos && text[start] != '<');
            first = false;
        }
        const std::size_t used = parser.parse(text, got == 0);
        text.erase(0, used);
        if (got == 0) break;
    }
    return parser.finish();
}

bool holdsAdifField(std::string_view text) {
    const auto isNameCharacter = [](char c) {
        const char low = lowerAscii(c);
        return (low >= 'a' && low <= 'z') || (c >= '0' && c <= '9') || c == '_';
    };
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        std::size_t end = at + 1;
        while (end < text.size() && isNameCharacter(text[end])) ++end;
        if (end == at + 1 || end >= text.size()) continue;
        const LowerName name(text.substr(at + 1, end - at - 1));
        if (text[end] == '>' && (name.view() == "eor" || name.view() == "eoh")) return true;
        if (text[end] == ':' && end + 1 < text.size() && text[end + 1] >= '0' && text[end + 1] <= '9') return true;
    }
    return false;
}

}  // namespace beamheading
