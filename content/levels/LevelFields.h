// The field reader of level files, shared by the level reader and the readers of the activity
// kinds: typed getters over one JSON object that report what is missing or wrong by the
// field's path ("items[2].spot.at"), so one error line names the file, the level and the field.
//
// A getter without a fallback reads a field the object must have; one with a fallback reads an
// optional field. A problem is reported and the getter returns the fallback (or an empty
// value), so one pass over a file reports every problem in it; a level with any is refused.
// Finish() reports the fields of the object that nothing read (a misspelt optional field).
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace content {

// The error lines of one level file: "<prefix>: <field> <what>", logged as they come.
class LevelErrors {
public:
    explicit LevelErrors(std::string prefix) : prefix_(std::move(prefix)) {}
    void Add(const std::string& field, const std::string& what);
    int Count() const { return count_; }
    const std::string& Prefix() const { return prefix_; }

private:
    std::string prefix_;
    int count_ = 0;
};

// Named points a position may be given from ({"from": name, "offset": [x, y, z]}).
using Anchors = std::vector<std::pair<std::string, engine::Vector3>>;

class Fields {
public:
    // `path` is the object's own path ("" for the file's top level, "items[2]" ...).
    Fields(const nlohmann::json& object, std::string path, LevelErrors& errors);
    Fields(const Fields&) = delete;
    Fields& operator=(const Fields&) = delete;

    // The object's own path, and the path of its field `key`.
    const std::string& Where() const { return path_; }
    std::string Path(std::string_view key) const;
    bool Has(const char* key);

    std::string Text(const char* key, std::optional<std::string> fallback = std::nullopt);
    // A whole number from `low` to `high`.
    int Whole(const char* key, int low, int high, std::optional<int> fallback = std::nullopt);
    // A number from `low` to `high`.
    float Number(const char* key, float low, float high,
                 std::optional<float> fallback = std::nullopt);
    bool Flag(const char* key, bool fallback);
    // [x, y, z], each within 1000 of 0.
    engine::Vector3 Vector(const char* key, std::optional<engine::Vector3> fallback = std::nullopt);
    // [x, y, z], or {"from": one of `anchors`, "offset": [x, y, z]} (the offset may be left out).
    engine::Vector3 Position(const char* key, const Anchors& anchors);
    // An optional list of non-empty texts.
    std::vector<std::string> Texts(const char* key);
    // One of `names`, as text; returns its index (0 when it is not one of them).
    int OneOf(const char* key, const std::vector<std::string>& names, const char* what);
    // An object: `read` gets its fields. A missing optional object is no error; returns
    // whether it was there and was an object.
    bool Object(const char* key, bool required, const std::function<void(Fields&)>& read);
    // An optional list of objects: `read` gets the fields of each.
    void List(const char* key, const std::function<void(Fields&)>& read);

    // ---- Getters the class activities use ----
    // [r, g, b], each from 0 to 1.
    engine::Color Colour(const char* key, std::optional<engine::Color> fallback = std::nullopt);
    // [x, y], each from `low` to `high`.
    engine::Vector2 Point(const char* key, float low, float high);
    // An optional list of [x, y] points, each coordinate from `low` to `high`.
    std::vector<engine::Vector2> Points(const char* key, float low, float high);
    // An optional list of whole numbers from `low` to `high`.
    std::vector<int> Wholes(const char* key, int low, int high);

    // Reports a problem of field `key` beyond its type ("is the name of another object").
    void Report(std::string_view key, const std::string& what);
    // Reports every field of the object that no getter asked for.
    void Finish();

private:
    const nlohmann::json* Find(const char* key, bool required);

    const nlohmann::json& object_;
    std::string path_;
    LevelErrors& errors_;
    std::vector<std::string> asked_;
};

}  // namespace content
