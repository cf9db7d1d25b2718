// The getters of the field reader. Wanted values are said the same way everywhere ("is not a
// whole number from 0 to 1000000"), so a designer reads one kind of line for every field.
#include "content/levels/LevelFields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"

namespace content {
namespace {

using Json = nlohmann::json;
using engine::Vector3;

// The limit for each coordinate, on both sides of zero. The message in Fields::Vector spells out
// 1000, so the two must change together.
constexpr double kFarthest = 1000;

// %g drops trailing zeros, so limits read as "1000" or "0.5" rather than "1000.000000".
std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined.empty() ? "none" : joined;
}

// Both limits are included. The type is tested first, because get<double>() throws on a text or a
// list.
bool FiniteNumber(const Json& v, double low, double high) {
    return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= low &&
           v.get<double>() <= high;
}

// All three numbers must pass or nothing is returned, so a caller never sees a half-read vector.
std::optional<Vector3> ReadVector(const Json& v) {
    if (!v.is_array() || v.size() != 3) return std::nullopt;
    for (const Json& n : v)
        if (!FiniteNumber(n, -kFarthest, kFarthest)) return std::nullopt;
    return Vector3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

std::optional<engine::Vector2> ReadPoint(const Json& v, double low, double high) {
    if (!v.is_array() || v.size() != 2 || !FiniteNumber(v[0], low, high) ||
        !FiniteNumber(v[1], low, high))
        return std::nullopt;
    return engine::Vector2{v[0].get<float>(), v[1].get<float>()};
}

}  // namespace

// An empty field name leaves out its space, so that the line has no double blank after the prefix.
void LevelErrors::Add(const std::string& field, const std::string& what) {
    ++count_;
    engine::Log::Error(prefix_ + ": " + field + (field.empty() ? "" : " ") + what);
}

Fields::Fields(const Json& object, std::string path, LevelErrors& errors)
    : object_(object), path_(std::move(path)), errors_(errors) {}

// The top reader has an empty path, giving "gifts"; a reader at "gifts[1]" gives "gifts[1].look".
std::string Fields::Path(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

// The key is noted before the lookup, so an optional field that is absent still appears among the
// known names in Finish. The pointer leads into the JSON object and is null when the key is
// absent.
const Json* Fields::Find(const char* key, bool required) {
    asked_.emplace_back(key);
    auto found = object_.find(key);
    if (found != object_.end()) return &*found;
    if (required) Report(key, "is missing");
    return nullptr;
}

// Asking counts as knowing the field, just as reading it does, so Finish will not report it.
bool Fields::Has(const char* key) {
    asked_.emplace_back(key);
    return object_.contains(key);
}

// An empty key reports on the object itself, such as "gifts[1]".
void Fields::Report(std::string_view key, const std::string& what) {
    errors_.Add(key.empty() ? path_ : Path(key), what);
}

std::string Fields::Text(const char* key, std::optional<std::string> fallback) {
    // Here and in the getters below, having no fallback is what makes a field required. A wrong
    // value is reported even when a fallback exists, and the fallback is then returned so that
    // reading can go on.
    const Json* v = Find(key, !fallback);
    if (v == nullptr) return fallback.value_or("");
    // A text that is present but empty is an error even if the fallback is "": an optional text is
    // left out, not written as "".
    if (v->is_string() && !v->get<std::string>().empty()) return v->get<std::string>();
    Report(key, "is not a non-empty text");
    return fallback.value_or("");
}

int Fields::Whole(const char* key, int low, int high, std::optional<int> fallback) {
    const Json* v = Find(key, !fallback);
    if (v == nullptr) return fallback.value_or(low);
    // An unsigned number beyond the signed range would turn negative when read as signed.
    const bool inRange =
        v->is_number_unsigned()
            ? v->get<uint64_t>() <= static_cast<uint64_t>(std::max(high, 0)) &&
                  static_cast<int64_t>(v->get<uint64_t>()) >= low
            : v->is_number_integer() && v->get<int64_t>() >= low && v->get<int64_t>() <= high;
    // The value has passed the int limits, so the cast loses nothing. A number written as 2.0 is a
    // float to the JSON library and is refused.
    if (inRange) return static_cast<int>(v->get<int64_t>());
    Report(key,
           "is not a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    // With no fallback the lowest allowed value stands in, so a missing "correctOption" gives 0
    // after its error.
    return fallback.value_or(low);
}

float Fields::Number(const char* key, float low, float high, std::optional<float> fallback) {
    const Json* v = Find(key, !fallback);
    if (v == nullptr) return fallback.value_or(low);
    if (FiniteNumber(*v, low, high)) return v->get<float>();
    // The member function Number hides the free one of the same name, so the namespace has to be
    // written out.
    Report(key, "is not a number from " + content::Number(low) + " to " + content::Number(high));
    return fallback.value_or(low);
}

bool Fields::Flag(const char* key, bool fallback) {
    const Json* v = Find(key, false);
    if (v == nullptr) return fallback;
    // Just true and false are taken; 1 and "true" are reported.
    if (v->is_boolean()) return v->get<bool>();
    Report(key, "is not true or false");
    return fallback;
}

Vector3 Fields::Vector(const char* key, std::optional<Vector3> fallback) {
    const Json* v = Find(key, !fallback);
    if (v == nullptr) return fallback.value_or(Vector3());
    if (std::optional<Vector3> read = ReadVector(*v)) return *read;
    Report(key, "is not [x, y, z]: three numbers from -1000 to 1000");
    return fallback.value_or(Vector3());
}

// Takes either plain coordinates or a named place with an optional offset. With a place at [4, 0,
// 2] and an offset of [1, 0, -1] the result is [5, 0, 1]. The field is required, and a refused one
// gives the zero vector.
Vector3 Fields::Position(const char* key, const Anchors& anchors) {
    const Json* v = Find(key, true);
    if (v == nullptr) return Vector3();
    if (std::optional<Vector3> read = ReadVector(*v)) return *read;
    if (!v->is_object()) {
        Report(key, "is not a position: [x, y, z] or {\"from\": a place, \"offset\": [x, y, z]}");
        return Vector3();
    }
    Vector3 at;
    // Going through Object gives the inner fields their full path, such as "at.from". It looks the
    // key up a second time, which is harmless because Finish drops repeated names.
    Object(key, true, [&](Fields& position) {
        const std::string from = position.Text("from");
        auto found = std::find_if(anchors.begin(), anchors.end(),
                                  [&](const auto& anchor) { return anchor.first == from; });
        if (found != anchors.end()) {
            // An empty `from` has been reported by Text, so just a name that matches no place gets
            // the list of places.
            at = found->second;
        } else if (!from.empty()) {
            std::vector<std::string> names;
            for (const auto& [name, point] : anchors) names.push_back(name);
            position.Report("from", "\"" + from + "\" is not a place: " + Joined(names));
        }
        // After an unknown place this adds to the zero vector; the error is what tells the caller
        // that the position is no good.
        at = at + position.Vector("offset", Vector3());
        position.Finish();
    });
    return at;
}

// A missing list is not an error here, so a caller that needs one must ask Has. Refused entries
// are skipped and later ones move up: ["a", 5, "c"] gives two texts and an error for index 1, the
// place in the file.
std::vector<std::string> Fields::Texts(const char* key) {
    std::vector<std::string> texts;
    const Json* v = Find(key, false);
    if (v == nullptr) return texts;
    if (!v->is_array()) {
        Report(key, "is not a list of texts");
        return texts;
    }
    for (size_t i = 0; i < v->size(); ++i) {
        const Json& text = (*v)[i];
        if (text.is_string() && !text.get<std::string>().empty())
            texts.push_back(text.get<std::string>());
        else
            Report(std::string(key) + "[" + std::to_string(i) + "]", "is not a non-empty text");
    }
    return texts;
}

// Returns the position in `names`, so their order matters to the caller. A failure gives 0, the
// same as the first name, and differs from it just by the reported error.
int Fields::OneOf(const char* key, const std::vector<std::string>& names, const char* what) {
    const Json* v = Find(key, true);
    if (v == nullptr) return 0;
    if (v->is_string()) {
        auto found = std::find(names.begin(), names.end(), v->get<std::string>());
        if (found != names.end()) return static_cast<int>(found - names.begin());
        Report(key, "\"" + v->get<std::string>() + "\" is not " + what + ": " + Joined(names));
    } else {
        Report(key, std::string("is not ") + what + ": " + Joined(names));
    }
    return 0;
}

bool Fields::Object(const char* key, bool required, const std::function<void(Fields&)>& read) {
    const Json* v = Find(key, required);
    if (v == nullptr) return false;
    if (!v->is_object()) {
        Report(key, "is not an object ({...})");
        return false;
    }
    // The nested reader adds to the same error count but keeps its own list of asked keys, so
    // `read` must call Finish on it if unknown fields are to be found. True means the object was
    // there, not that its fields were right.
    Fields fields(*v, Path(key), errors_);
    read(fields);
    return true;
}

void Fields::List(const char* key, const std::function<void(Fields&)>& read) {
    const Json* v = Find(key, false);
    if (v == nullptr) return;
    if (!v->is_array()) {
        Report(key, "is not a list ([...])");
        return;
    }
    for (size_t i = 0; i < v->size(); ++i) {
        const std::string item = Path(key) + "[" + std::to_string(i) + "]";
        if (!(*v)[i].is_object()) {
            // `item` is already a full path such as "activity.questions[1]", so it goes straight
            // to the errors; Report would put the path in front again.
            errors_.Add(item, "is not an object ({...})");
            continue;
        }
        Fields fields((*v)[i], item, errors_);
        read(fields);
    }
}

engine::Color Fields::Colour(const char* key, std::optional<engine::Color> fallback) {
    const Json* v = Find(key, !fallback);
    if (v == nullptr) return fallback.value_or(engine::Color::White());
    // Exactly three numbers are taken and the alpha is set to 1, so a list of four is refused.
    if (v->is_array() && v->size() == 3 &&
        std::all_of(v->begin(), v->end(), [](const Json& n) { return FiniteNumber(n, 0, 1); }))
        return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), 1};
    Report(key, "is not a colour: [r, g, b], each from 0 to 1");
    return fallback.value_or(engine::Color::White());
}

engine::Vector2 Fields::Point(const char* key, float low, float high) {
    const Json* v = Find(key, true);
    if (v == nullptr) return {low, low};
    if (std::optional<engine::Vector2> read = ReadPoint(*v, low, high)) return *read;
    Report(key, "is not [x, y]: two numbers from " + content::Number(low) + " to " +
                    content::Number(high));
    // The corner of the allowed range stands in for a bad point, so the result is within the
    // limits either way.
    return {low, low};
}

std::vector<engine::Vector2> Fields::Points(const char* key, float low, float high) {
    std::vector<engine::Vector2> points;
    const Json* v = Find(key, false);
    if (v == nullptr) return points;
    if (!v->is_array()) {
        Report(key, "is not a list of [x, y] points");
        return points;
    }
    for (size_t i = 0; i < v->size(); ++i) {
        // A refused point is left out, so the result can be shorter than the file's list and its
        // indexes can differ from those in the error lines.
        if (std::optional<engine::Vector2> read = ReadPoint((*v)[i], low, high))
            points.push_back(*read);
        else
            Report(std::string(key) + "[" + std::to_string(i) + "]",
                   "is not [x, y]: two numbers from " + content::Number(low) + " to " +
                       content::Number(high));
    }
    return points;
}

// Like Texts and Points, it gives an empty list for a missing key and keeps just the entries that
// pass, so a caller counting them may see fewer than the file holds.
std::vector<int> Fields::Wholes(const char* key, int low, int high) {
    std::vector<int> numbers;
    const Json* v = Find(key, false);
    if (v == nullptr) return numbers;
    if (!v->is_array()) {
        Report(key, "is not a list of whole numbers");
        return numbers;
    }
    for (size_t i = 0; i < v->size(); ++i) {
        const Json& n = (*v)[i];
        if (n.is_number_integer() && n.get<int64_t>() >= low && n.get<int64_t>() <= high)
            numbers.push_back(static_cast<int>(n.get<int64_t>()));
        else
            Report(std::string(key) + "[" + std::to_string(i) + "]",
                   "is not a whole number from " + std::to_string(low) + " to " +
                       std::to_string(high));
    }
    return numbers;
}

// Must come after the last getter, since a key not yet asked for is taken as unknown. This is how
// a misspelt optional field is noticed. Repeated keys are dropped, so the message lists each known
// name once, in the order asked.
void Fields::Finish() {
    std::vector<std::string> known;
    for (const std::string& key : asked_)
        if (std::find(known.begin(), known.end(), key) == known.end()) known.push_back(key);
    for (const auto& [key, value] : object_.items())
        if (std::find(known.begin(), known.end(), key) == known.end())
            Report(key, "is not a field the reader knows (" + Joined(known) + ")");
}

}  // namespace content
