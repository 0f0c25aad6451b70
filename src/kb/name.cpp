// The table of interned names: one per process, growing only. Texts live in
// chunks that never move, so that references to them stay valid as names are
// added; the index is open addressing over ids.
#include "kb/name.h"

#include <algorithm>
#include <deque>
#include <ostream>
#include <limits>

#include "kb/huge_pages.h"

namespace torv::kb {

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
// A negation looked up and not found: no name had its text then.
constexpr std::uint32_t kAbsent = kNone - 1;

class NameTable {
public:
    NameTable() { intern(""); }

    static std::uint32_t hash(std::string_view text) {
        return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
    }

    std::uint32_t intern(std::string_view text) { return intern(text, hash(text)); }

    std::uint32_t intern(std::string_view text, std::uint32_t h) {
        std::size_t slot = h & mask_;
        for (std::uint64_t s; (s = slots_[slot]) != kEmpty; slot = (slot + 1) & mask_)
            if (hashOf(s) == h && at(idOf(s)) == text) return idOf(s);
        const auto id = count();
        addText(text);
        negations_.push_back(kNone);
        slots_[slot] = std::uint64_t{h} << 32 | id;
        if (std::size_t{count()} * 4 > slots_.size() * 3) grow();
        if (absent_ > 0 && absentTexts_[h & (kAbsentBits - 1)]) forgetAbsence(id);
        return id;
    }

    /// Interns a batch in order while touching the slots and texts of the
    /// names a little ahead, so that their cache misses overlap instead of
    /// following each other.
    void intern(std::span<const std::string_view> texts, Name* out) {
        constexpr std::size_t kSlotAhead = 16, kTextAhead = 8;
        hashes_.resize(texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) hashes_[i] = hash(texts[i]);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (i + kSlotAhead < texts.size()) __builtin_prefetch(&slots_[hashes_[i + kSlotAhead] & mask_]);
            if (i + kTextAhead < texts.size()) {
                const std::uint32_t h = hashes_[i + kTextAhead];
                if (const std::uint64_t s = slots_[h & mask_]; s != kEmpty && hashOf(s) == h)
                    __builtin_prefetch(&at(idOf(s)));
            }
            out[i] = Name::fromId(intern(texts[i], hashes_[i]));
        }
    }

    void reserve(std::size_t more) {
        while ((count() + more) * 4 > slots_.size() * 3) grow();
        if (negations_.capacity() < count() + more) reserveHuge(negations_, count() + more);
    }

    std::uint32_t find(std::string_view text) const { return find(text, hash(text)); }

    std::uint32_t find(std::string_view text, std::uint32_t h) const {
        for (std::size_t slot = h & mask_;; slot = (slot + 1) & mask_) {
            const std::uint64_t s = slots_[slot];
            if (s == kEmpty) return kNone;
            if (hashOf(s) == h && at(idOf(s)) == text) return idOf(s);
        }
    }

    const std::string& at(std::uint32_t id) const { return chunks_[id >> kChunkBits][id & (kChunk - 1)]; }
    std::uint32_t count() const { return count_; }

    /// The negation's id; kNone when it has no id yet and `make` is false.
    std::uint32_t negation(std::uint32_t id, bool make) {
        const std::uint32_t known = negations_[id];
        if (known == kAbsent && !make) return kNone;
        if (known != kNone && known != kAbsent) return known;
        std::string withN;
        const std::string_view text = negationText(id, withN);
        const std::uint32_t h = hash(text);
        const std::uint32_t n = make ? intern(text, h) : find(text, h);
        if (n == kNone) {
            negations_[id] = kAbsent;
            ++absent_;
            if (absentTexts_.empty()) absentTexts_.resize(kAbsentBits);
            absentTexts_[h & (kAbsentBits - 1)] = true;
            return kNone;
        }
        pair(id, n);
        return n;
    }

    /// negation(id, true) of every name, the lookups and makings as one
    /// batch, in the same order.
    void negateAll(std::span<const Name> names) {
        std::vector<std::uint32_t> pending;
        std::vector<std::string_view> texts;
        std::deque<std::string> withN;   // "n" + a positive name's text
        for (Name x : names) {
            const std::uint32_t known = negations_[x.id()];
            if (known != kNone && known != kAbsent) continue;
            pending.push_back(x.id());
            texts.push_back(negationText(x.id(), withN.emplace_back()));
        }
        std::vector<Name> found(texts.size());
        intern(texts, found.data());
        for (std::size_t i = 0; i < pending.size(); ++i) pair(pending[i], found[i].id());
    }

    bool isNegative(std::uint32_t id) const { return negative_[id]; }

private:
    /// negacja of the name's text: a view into the text itself for "nx",
    /// or "n" + the text made in `withN`.
    std::string_view negationText(std::uint32_t id, std::string& withN) const {
        const std::string& t = at(id);
        if (isNegative(id)) return std::string_view(t).substr(1);
        withN = "n" + t;
        return withN;
    }

    /// Records n as the negation of id, and id as n's when they pair.
    void pair(std::uint32_t id, std::uint32_t n) {
        if (negations_[id] == kAbsent) --absent_;
        negations_[id] = n;
        // "x" and "nx" are each other's negation; "nnx" and "nx" are not.
        if (!isNegative(id) || !isNegative(n)) {
            if (negations_[n] == kAbsent) --absent_;
            negations_[n] = id;
        }
    }

    /// A new name may be the negation found absent for "n" + it or, when it
    /// is "nx" with a positive x, for x: those are looked up again.
    void forgetAbsence(std::uint32_t id) {
        const std::string& t = at(id);
        auto forget = [&](std::uint32_t other) {
            if (other != kNone && negations_[other] == kAbsent) {
                negations_[other] = kNone;
                --absent_;
            }
        };
        forget(find("n" + t));
        if (isNegative(id) && (t.size() == 1 || t[1] != 'n')) forget(find(std::string_view(t).substr(1)));
    }

    // A slot holds a text's hash beside its id, so that a probe reads the
    // text only when the hashes agree.
    static constexpr std::uint64_t kEmpty = std::numeric_limits<std::uint64_t>::max();
    static std::uint32_t hashOf(std::uint64_t slot) { return static_cast<std::uint32_t>(slot >> 32); }
    static std::uint32_t idOf(std::uint64_t slot) { return static_cast<std::uint32_t>(slot); }

    /// Texts are kept in chunks of 2 MiB that are filled and never moved.
    void addText(std::string_view text) {
        if ((count_ & (kChunk - 1)) == 0) reserveHuge(chunks_.emplace_back(), kChunk);
        chunks_.back().emplace_back(text);
        negative_.push_back(text.starts_with('n'));
        ++count_;
    }

    void grow() {
        std::vector<std::uint64_t> bigger;
        reserveHuge(bigger, slots_.size() * 2);
        bigger.assign(slots_.size() * 2, kEmpty);
        mask_ = bigger.size() - 1;
        for (std::uint64_t s : slots_) {
            if (s == kEmpty) continue;
            std::size_t slot = hashOf(s) & mask_;
            while (bigger[slot] != kEmpty) slot = (slot + 1) & mask_;
            bigger[slot] = s;
        }
        slots_ = std::move(bigger);
    }

    static constexpr std::uint32_t kChunkBits = 16;
    static constexpr std::uint32_t kChunk = 1u << kChunkBits;
    std::vector<std::vector<std::string>> chunks_;
    std::uint32_t count_ = 0;
    std::vector<bool> negative_;   // the text starts with "n"
    std::vector<std::uint32_t> negations_;
    std::size_t absent_ = 0;   // negations marked kAbsent
    // The hashes of the texts found absent, as bits: a new name whose bit is
    // clear was nobody's missing negation, and needs no lookups.
    static constexpr std::size_t kAbsentBits = std::size_t{1} << 23;
    std::vector<bool> absentTexts_;
    std::vector<std::uint32_t> hashes_;   // scratch of the batch interning
    std::vector<std::uint64_t> slots_ = std::vector<std::uint64_t>(1024, kEmpty);
    std::size_t mask_ = 1023;
};

NameTable& table() {
    static NameTable t;
    return t;
}

}  // namespace

Name::Name(std::string_view text) : id_(table().intern(text)) {}

std::uint32_t Name::count() { return table().count(); }

void Name::reserve(std::size_t more) { table().reserve(more); }

void Name::intern(std::span<const std::string_view> texts, Name* out) { table().intern(texts, out); }

std::optional<Name> Name::find(std::string_view text) {
    const std::uint32_t id = table().find(text);
    if (id == kNone) return std::nullopt;
    return fromId(id);
}

const std::string& Name::str() const { return table().at(id_); }

bool Name::isNegation() const { return table().isNegative(id_); }

Name Name::negated() const { return fromId(table().negation(id_, true)); }

void Name::negateAll(std::span<const Name> names) { table().negateAll(names); }

std::optional<Name> Name::knownNegation() const {
    const std::uint32_t n = table().negation(id_, false);
    if (n == kNone) return std::nullopt;
    return fromId(n);
}

std::ostream& operator<<(std::ostream& out, Name n) { return out << n.str(); }

std::vector<std::string> texts(std::span<const Name> names) { return {names.begin(), names.end()}; }

NameList names(const std::vector<std::string>& texts) { return {texts.begin(), texts.end()}; }

}  // namespace torv::kb
