// Reading of one level file: the fields in the order the README gives them, then the checks
// that look across fields (names unique and known, hidden objects that something shows, every
// position inside the level's rooms, a way to win).
//
// Index of this file:
//   Activity kinds     the readers of the class activities' data, by kind
//   Objects            marks, effects, items and spots, zones, doors, people, scenery, pickups
//   Cutscenes          camera keys and poses
//   Checks             what one field cannot tell
//   Entry points       ParseLevelFile, LoadLevelFile
#include "content/levels/LevelFile.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <utility>

#include "content/levels/LessonActivities.h"
#include "content/levels/LevelFields.h"
#include "content/prefabs/Looks.h"
#include "content/scenes/gameplay/School.h"
#include "engine/character/Humanoid.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace content {
namespace {

using Json = nlohmann::json;
using engine::Vector3;
using gameplay::kPlaces;
using gameplay::kRooms;
using gameplay::kSwitchableObjects;
using gameplay::Place;
using gameplay::Room;

// ---- Activity kinds ----

// The class activities a level file may name in "activity": {"kind": ...}, each with the reader
// of the rest of that object into its record of ActivityData. A reader gets the level read so
// far (its people and scenery: the activity comes last) and the points its positions may be
// given from. The activities add their kinds here; a kind that is not listed is refused.
struct ActivityKind {
    const char* name;
    void (*read)(Fields& fields, const LevelDefinition& level, const Anchors& anchors,
                 LevelActivity& activity);
};
// A reader that needs only the fields is wrapped in a lambda. A lambda that captures nothing
// converts to the plain function pointer `read`, so both sorts fit in one table. The wrapped
// readers return their record and it is stored in `a.data` here; the others are given the activity
// itself.
const std::vector<ActivityKind> kActivityKinds = {
    {"quiz", ReadQuizActivity},
    {"debate", ReadDebateActivity},
    {"introduction", ReadIntroductionActivity},
    {"flaskPuzzle",
     [](Fields& f, const LevelDefinition&, const Anchors&, LevelActivity& a) {
         a.data = ReadFlaskPuzzle(f);
     }},
    {"drawingBoard",
     [](Fields& f, const LevelDefinition&, const Anchors&, LevelActivity& a) {
         a.data = ReadDrawingBoard(f);
     }},
};

// Looks the kind up in kActivityKinds and hands the rest of the object to its reader. Finish() is
// called here once the reader returns, so a reader must have asked for each field it knows by
// then, or the field is reported as unread.
void ReadActivity(Fields& f, const LevelDefinition& level, const Anchors& anchors,
                  LevelActivity& activity) {
    activity.kind = f.Text("kind");
    auto kind = std::find_if(kActivityKinds.begin(), kActivityKinds.end(),
                             [&](const ActivityKind& k) { return activity.kind == k.name; });
    if (kind == kActivityKinds.end()) {
        std::string known;
        for (const ActivityKind& k : kActivityKinds)
            known += (known.empty() ? "" : ", ") + std::string(k.name);
        // Text() gives an empty value for a missing field, which it has reported itself, so there
        // is no kind to quote and no second error.
        if (!activity.kind.empty())
            f.Report("kind", "\"" + activity.kind + "\" is not an activity kind this game has: " +
                                 (known.empty() ? "none yet" : known));
        return;  // the fields of an unknown kind are not judged
    }
    kind->read(f, level, anchors, activity);
    f.Finish();
}

// ---- Objects ----

const std::vector<std::string> kItemKinds = {"Book", "Cup", "Key", "Receipt", "Tray", "Cash"};
const std::vector<std::string> kDoorKinds = {"button", "walkThrough"};
// The rewarded pickups the gameplay screen has an offer button for.
const std::vector<std::string> kPickupTypes = {"Hairs"};

// The level's named objects, in reading order, for the checks across fields.
struct Named {
    std::string name;
    std::string field;  // "items[0].name"
    bool isSpot = false;
    // False for a spot whatever its state, so the check for hidden objects passes it over.
    bool hidden = false;
};

// Fills one LevelDefinition in a single pass over the file, then checks it. While reading it also
// notes names in named_, effects in effects_ and positions in placed_, because a name may refer to
// an object that comes later; Check() goes through the notes once everything is read. The level
// and the errors are held by reference and must outlive the reader. The notes are not cleared, so
// one reader serves one call of Read().
class LevelReader {
public:
    LevelReader(LevelDefinition& level, LevelErrors& errors) : level_(level), errors_(errors) {
        for (const Place& place : kPlaces) anchors_.emplace_back(place.name, place.at);
    }

    // The order of the calls matters: anchors_ grows on the way, and a position can be given only
    // from the points added before it is read. Moving a list up or down changes which names its
    // positions may use.
    void Read(Fields& f) {
        level_.title = f.Text("title");
        level_.levelObjText = f.Text("levelObjText");
        level_.coinsReward = f.Whole("coinsReward", 0, 1000000);
        level_.gemsReward = f.Whole("gemsReward", 0, 1000000);
        // The callback runs only when "timer" is there and is an object, so the presence of the
        // object is what makes the level timed. The dress offer below works the same way.
        f.Object("timer", false, [&](Fields& timer) {
            level_.isTimeBased = true;
            // Below an hour: the timer shows minutes 0 to 59; a timer of no time fails at once.
            level_.timeInMinutes = timer.Number("minutes", 0.01f, 59.99f);
            timer.Finish();
        });
        f.Object("dressOffer", false, [&](Fields& offer) {
            level_.showDressChangePanel = true;
            level_.dressToEquip = offer.Whole("dress", 0, kMaxDressNumber);
            offer.Finish();
        });
        // Outfit 0 is a valid choice, so the presence of the field decides and not its value.
        if (f.Has("schoolOutfit")) {
            level_.isHighSchoolLevel = true;
            level_.startingDress = f.Whole("schoolOutfit", 0, kMaxSchoolOutfit);
        }

        ReadRooms(f);
        // The marks may be given from the school's places; everything after them also from
        // the marks, and what comes after the people and the scenery also from them.
        auto mark = [&](const char* key, bool required, auto& out) {
            f.Object(key, required, [&](Fields& m) {
                // `out` is either a plain LevelMark or an optional one, which is why the lambda
                // takes it as auto. An optional mark that the file leaves out stays empty.
                out = Mark(m);
                // Mark() leaves Finish() to its callers, since people, scenery and doors have
                // further fields in the same object.
                m.Finish();
            });
        };
        mark("spawnPosition", true, level_.spawnPosition);
        mark("startCutscenePosition", false, level_.startCutscenePosition);
        mark("finishCutscenePosition", true, level_.finishCutscenePosition);
        anchors_.emplace_back("spawnPosition", level_.spawnPosition.at);
        if (level_.startCutscenePosition)
            anchors_.emplace_back("startCutscenePosition", level_.startCutscenePosition->at);
        anchors_.emplace_back("finishCutscenePosition", level_.finishCutscenePosition.at);

        // The names become anchors after the whole list is read, so one person's position cannot
        // be given from another person. The same holds within the scenery, which may use the
        // people.
        f.List("people", [&](Fields& p) { level_.people.push_back(Person(p)); });
        for (const LevelPerson& person : level_.people)
            anchors_.emplace_back(person.name, person.mark.at);
        f.List("scenery", [&](Fields& s) { level_.scenery.push_back(Scenery(s)); });
        for (const LevelScenery& scenery : level_.scenery)
            anchors_.emplace_back(scenery.name, scenery.mark.at);
        // Doors, items, zones and pickups come after the last anchor is added and add none
        // themselves, so their names do not serve as a "from".
        f.List("doors", [&](Fields& d) { level_.doors.push_back(Door(d)); });
        f.List("items", [&](Fields& i) { level_.items.push_back(Item(i)); });
        f.List("zones", [&](Fields& z) { level_.zones.push_back(Zone(z)); });
        f.List("rewardedPickups", [&](Fields& p) { level_.rewardedPickups.push_back(Pickup(p)); });

        auto cutscene = [&](const char* key, std::optional<LevelCutscene>& out) {
            // Cutscene() calls Finish() itself, so the callback has only to store the result. A
            // cutscene the file leaves out keeps its optional empty.
            f.Object(key, false, [&](Fields& c) { out = Cutscene(c); });
        };
        cutscene("startCutscene", level_.startCutscene);
        cutscene("finishCutscene", level_.finishCutscene);
        cutscene("alternativeFinishCutscene", level_.alternativeFinishCutscene);
        f.Object("activity", false, [&](Fields& a) {
            // Emplaced before the kind is known, so an activity of a refused kind still counts as
            // a way to win in Check() and does not bring a second, misleading error.
            level_.activity.emplace();
            ReadActivity(a, level_, anchors_, *level_.activity);
        });
        // The top-level fields have all been asked for by now; called any sooner, Finish() would
        // report those still to be read.
        f.Finish();
        Check(f);
    }

private:
    void ReadRooms(Fields& f) {
        // Texts() reads an optional list and takes a missing one as no error, but a level must
        // name its rooms, so the absence is tested by hand.
        if (!f.Has("rooms")) return f.Report("rooms", "is missing");
        std::string known;
        for (const Room& room : kRooms)
            known += (known.empty() ? "" : ", ") + std::string(room.name);
        level_.rooms = f.Texts("rooms");
        if (level_.rooms.empty()) f.Report("rooms", "names no room: " + known);
        // An unknown name is reported and stays in level_.rooms. InRooms() passes over it, so
        // positions are judged by the known rooms alone.
        for (size_t i = 0; i < level_.rooms.size(); ++i)
            if (FindRoom(level_.rooms[i]) == nullptr)
                f.Report("rooms[" + std::to_string(i) + "]",
                         "\"" + level_.rooms[i] + "\" is not a room of the school: " + known);
    }

    // The pointer is into kRooms, and null means an unknown name, which each caller has to test
    // for.
    static const Room* FindRoom(const std::string& name) {
        for (const Room& room : kRooms)
            if (name == room.name) return &room;
        return nullptr;
    }

    // A position of the level's layout, which must lie in one of its rooms.
    Vector3 Inside(Fields& f, const char* key) {
        // The position is noted with its full path, such as "people[0].at", and judged against the
        // rooms later, in Check(). A position read with Position() directly escapes that check.
        const Vector3 at = f.Position(key, anchors_);
        placed_.emplace_back(f.Path(key), at);
        return at;
    }

    // "at" and "yaw" of an object that stands somewhere (the marks, people, scenery, doors).
    LevelMark Mark(Fields& f) {
        LevelMark mark;
        mark.at = Inside(f, "at");
        mark.yaw = f.Number("yaw", -360, 360, 0.0f);
        return mark;
    }

    // "at", the foot of a trigger volume, and "volume", its size (`volume` holds the default).
    void Volume(Fields& f, Vector3& at, Vector3& volume) {
        at = Inside(f, "at");
        volume = f.Vector("volume", volume);
    }

    // "model", where a look sits from the foot of its volume, and "modelRotation".
    static void Model(Fields& f, Vector3& model, Vector3& rotation) {
        model = f.Vector("model", Vector3());
        rotation = f.Vector("modelRotation", Vector3());
    }

    // The object's name, and whether it starts hidden (spots always do, until their item is
    // picked up, and are never "hidden" by the file).
    std::string Name(Fields& f, bool* hidden, bool isSpot = false) {
        const std::string name = f.Text("name");
        // With a null `hidden` the flag is not asked for at all, so Finish() reports a "hidden"
        // written in a spot as a field nobody read.
        if (hidden != nullptr) *hidden = f.Flag("hidden", false);
        // The full path, such as "items[0].spot.name", is kept so that a later error can point to
        // both objects that share a name.
        named_.push_back({name, f.Path("name"), isSpot, hidden != nullptr && *hidden});
        return name;
    }

    // An item look (no solid bodies), or any look with `furnitureToo`.
    std::string LookOf(Fields& f, const char* key, bool furnitureToo, bool required = true) {
        // std::nullopt means no fallback, which makes Text() report a missing look. With
        // `required` false the fallback is an empty text, so a missing look is no error and comes
        // back empty.
        const std::string look =
            f.Text(key, required ? std::nullopt : std::optional<std::string>(""));
        if (look.empty()) return look;
        // A name that is found but solid gets a message of its own, since calling furniture
        // unknown would send the reader of the log after a misspelling.
        const Look* found = FindLook(look);
        if (found == nullptr)
            f.Report(key, "\"" + look + "\" is not " + (furnitureToo ? "a look" : "an item look") +
                              ": " + LookNames(furnitureToo));
        else if (found->solid && !furnitureToo)
            f.Report(key, "\"" + look + "\" is furniture, not an item look: " + LookNames(false));
        return look;
    }

    LevelEffect Effect(Fields& f) {
        LevelEffect effect;
        effect.show = f.Texts("show");
        effect.hide = f.Texts("hide");
        effect.toast = f.Text("toast", "");
        // Kept with the path of its object, such as "zones[1].whenEntered". Its names cannot be
        // judged yet: a spot may show a zone, and the zones are read after the items.
        effects_.push_back({f.Where(), effect});
        f.Finish();
        return effect;
    }

    LevelPerson Person(Fields& f) {
        LevelPerson person;
        person.name = Name(f, &person.hidden);
        person.look = f.Text("look");
        if (!person.look.empty() && FindPersonLook(person.look) == nullptr)
            f.Report("look",
                     "\"" + person.look + "\" is not a person's look: " + PersonLookNames());
        person.mark = Mark(f);
        f.Finish();
        return person;
    }

    LevelScenery Scenery(Fields& f) {
        LevelScenery scenery;
        scenery.name = Name(f, &scenery.hidden);
        scenery.look = LookOf(f, "look", true);
        scenery.mark = Mark(f);
        f.Finish();
        return scenery;
    }

    LevelDoor Door(Fields& f) {
        LevelDoor door;
        door.name = Name(f, &door.hidden);
        // The index in kDoorKinds is cast to the enum, so the list must keep the order of
        // LevelDoor::Kind. For an unknown kind OneOf() reports the problem and gives 0, and the
        // level is refused in the end.
        door.kind = static_cast<LevelDoor::Kind>(f.OneOf("kind", kDoorKinds, "a kind of door"));
        door.mark = Mark(f);
        f.Finish();
        return door;
    }

    LevelItem Item(Fields& f) {
        LevelItem item;
        item.name = Name(f, &item.hidden);
        // Here kItemKinds must keep the order of game::ItemType: "Key" stands at index 2 and
        // becomes the type whose value is 2.
        item.kind = static_cast<game::ItemType>(f.OneOf("kind", kItemKinds, "a kind of item"));
        item.look = LookOf(f, "look", false);
        Volume(f, item.at, item.volume);
        Model(f, item.model, item.modelRotation);
        item.carriedRotation = f.Vector("carriedRotation", Vector3());
        // An item without a "spot" keeps an empty optional. It can then not complete the level,
        // which the check for a way to win takes into account.
        f.Object("spot", false, [&](Fields& s) { item.spot = Spot(s); });
        f.Finish();
        return item;
    }

    LevelSpot Spot(Fields& f) {
        LevelSpot spot;
        spot.name = Name(f, nullptr, true);
        Volume(f, spot.at, spot.volume);
        Model(f, spot.model, spot.modelRotation);
        // An item with a spot gives the level a way to win unless the file turns this off.
        spot.completesLevel = f.Flag("completesLevel", true);
        // The spot's ghost and the item in place have the item's look; this one is added.
        spot.finishedLook = LookOf(f, "finishedLook", false, false);
        f.Object("whenPlaced", false, [&](Fields& e) { spot.whenPlaced = Effect(e); });
        f.Finish();
        return spot;
    }

    LevelZone Zone(Fields& f) {
        LevelZone zone;
        zone.name = Name(f, &zone.hidden);
        Volume(f, zone.at, zone.volume);
        zone.look = LookOf(f, "look", false, false);
        zone.once = f.Flag("once", true);
        // Required, unlike a spot's whenPlaced, so a zone without an effect is reported.
        f.Object("whenEntered", true, [&](Fields& e) { zone.whenEntered = Effect(e); });
        f.Finish();
        return zone;
    }

    LevelRewardedPickup Pickup(Fields& f) {
        LevelRewardedPickup pickup;
        pickup.name = Name(f, &pickup.hidden);
        Volume(f, pickup.at, pickup.volume);
        pickup.look = LookOf(f, "look", true, false);
        // OneOf() gives 0 for a type it does not know, so the index stays in range as long as
        // kPickupTypes has at least one entry.
        pickup.itemType = kPickupTypes[static_cast<size_t>(
            f.OneOf("itemType", kPickupTypes, "an outfit the gameplay screen offers"))];
        // Whole() includes its upper bound, hence the minus one: with 5 styles the numbers 0 to 4
        // would be taken.
        pickup.itemIndex = f.Whole("itemIndex", 0, engine::Humanoid::HairStyleCount - 1);
        f.Finish();
        return pickup;
    }

    // ---- Cutscenes ----

    LevelCutscene Cutscene(Fields& f) {
        LevelCutscene cutscene;
        cutscene.duration = f.Number("duration", 0.1f, 60);
        const float end = cutscene.duration;
        // Keys are timed from the start of the cutscene up to its end, so the duration has to be
        // read before the two lists. With a duration of 4, a time of 4 is taken and 4.5 is
        // reported. The std::max keeps the upper bound from falling below the lower one.
        auto within = [&](Fields& key) { return key.Number("time", 0, std::max(end, 0.0f)); };
        f.List("shots", [&](Fields& s) {
            LevelShot shot;
            shot.time = within(s);
            // Camera points go through Position() and not Inside(), so they may lie outside the
            // level's rooms.
            shot.at = s.Position("at", anchors_);
            shot.lookAt = s.Position("lookAt", anchors_);
            s.Finish();
            cutscene.shots.push_back(shot);
        });
        if (cutscene.shots.empty()) f.Report("shots", "has no camera key: a cutscene needs one");
        f.List("poses", [&](Fields& p) {
            LevelPose pose;
            pose.time = within(p);
            pose.state = p.Text("state");
            pose.person = p.Text("person", "");
            pose.fade = p.Number("fade", 0, 10, 0.0f);
            // An empty person is accepted without a look-up. Any other name is searched among the
            // people, which works because Read() reads them before the cutscenes.
            if (!pose.person.empty() &&
                std::none_of(level_.people.begin(), level_.people.end(),
                             [&](const LevelPerson& person) { return person.name == pose.person; }))
                p.Report("person", "\"" + pose.person + "\" is not one of the level's people");
            p.Finish();
            cutscene.poses.push_back(pose);
        });
        f.Finish();
        return cutscene;
    }

    // ---- Checks ----

    void Check(Fields& f) {
        // Each pair is compared once, with j below i, so the error stands at the later object and
        // names the earlier one. Three objects of one name give three lines: 1 with 0, 2 with 0
        // and 2 with 1. Empty names are passed over, or they would count as duplicates of each
        // other.
        for (size_t i = 0; i < named_.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (!named_[i].name.empty() && named_[i].name == named_[j].name)
                    errors_.Add(named_[i].field, "\"" + named_[i].name +
                                                     "\" is the name of another object of the "
                                                     "level (" +
                                                     named_[j].field + ")");
        for (const auto& [field, effect] : effects_) {
            for (const auto* names : {&effect.show, &effect.hide})
                for (const std::string& name : *names) {
                    // The inner loop walks pointers to the two lists, so comparing addresses tells
                    // which one it is in; the word completes the path, as in
                    // "zones[1].whenEntered.show".
                    const char* list = names == &effect.show ? "show" : "hide";
                    // The level's own objects are looked at before the school's, so a spot is
                    // refused even if the school has a switchable object of the same name.
                    const Named* target = Find(name);
                    const bool school =
                        std::any_of(std::begin(kSwitchableObjects), std::end(kSwitchableObjects),
                                    [&](const char* s) { return name == s; });
                    if (target != nullptr && target->isSpot)
                        errors_.Add(field + "." + list,
                                    "names the spot \"" + name +
                                        "\": a spot shows itself when its item is picked up");
                    else if (target == nullptr && !school)
                        errors_.Add(field + "." + list,
                                    "\"" + name +
                                        "\" is neither an object of the level nor one the school "
                                        "lets a level switch (" +
                                        SchoolSwitchables() + ")");
                }
        }
        for (const Named& object : named_) {
            // A hidden object needs its name in the "show" list of at least one effect, or it
            // would stay hidden for the whole level.
            if (!object.hidden) continue;
            const bool shown = std::any_of(effects_.begin(), effects_.end(), [&](const auto& e) {
                return std::find(e.second.show.begin(), e.second.show.end(), object.name) !=
                       e.second.show.end();
            });
            if (!shown)
                errors_.Add(object.field,
                            "\"" + object.name + "\" is hidden and no zone or spot shows it");
        }
        // With no rooms each position would count as outside, and the empty list has been reported
        // already.
        if (!level_.rooms.empty())
            for (const auto& [field, at] : placed_)
                if (!InRooms(at))
                    errors_.Add(field, "(" + Coordinates(at) + ") is outside the level's rooms");
        const bool wins = level_.activity.has_value() ||
                          std::any_of(level_.items.begin(), level_.items.end(), [](const auto& i) {
                              // The optional is tested first, because an item without a spot has
                              // no completesLevel to read.
                              return i.spot && i.spot->completesLevel;
                          });
        if (!wins)
            f.Report("",
                     "has no way to win: no item's spot completes the level and there is no "
                     "activity");
        // The two conditions are tested apart, so a file that breaks both learns of both in one
        // pass.
        if (level_.alternativeFinishCutscene && !level_.finishCutscene)
            f.Report("alternativeFinishCutscene", "needs a finishCutscene beside it");
        if (level_.alternativeFinishCutscene && !level_.showDressChangePanel)
            f.Report("alternativeFinishCutscene",
                     "plays only in a level with a dressOffer, and this level has none");
    }

    // The pointer is into named_, which may move its entries when it grows, so this is for use
    // after reading has ended, as in Check(). Of several objects with one name it finds the first.
    const Named* Find(const std::string& name) const {
        for (const Named& n : named_)
            if (n.name == name) return &n;
        return nullptr;
    }

    static std::string SchoolSwitchables() {
        std::string names;
        for (const char* name : kSwitchableObjects)
            names += (names.empty() ? "" : ", ") + std::string(name);
        return names;
    }

    // Compares x and z only, so height plays no part. The slack lets a point on a room's edge pass
    // despite rounding: with minX at 2, an x of 1.995 is inside and 1.98 is not. One matching room
    // is enough.
    bool InRooms(Vector3 at) const {
        constexpr float kSlack = 0.01f;
        for (const std::string& name : level_.rooms)
            if (const Room* room = FindRoom(name))
                if (at.x >= room->minX - kSlack && at.x <= room->maxX + kSlack &&
                    at.z >= room->minZ - kSlack && at.z <= room->maxZ + kSlack)
                    return true;
        return false;
    }

    static std::string Coordinates(Vector3 at) {
        // %g prints six significant digits, so a number takes at most 13 characters, as in
        // -1.23457e-100. Three of them with two separators and the final null make 44, which fits.
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%g, %g, %g", at.x, at.y, at.z);
        return buffer;
    }

    LevelDefinition& level_;
    LevelErrors& errors_;
    Anchors anchors_;
    std::vector<Named> named_;
    std::vector<std::pair<std::string, LevelEffect>> effects_;
    std::vector<std::pair<std::string, Vector3>> placed_;
};

std::string Prefix(const LevelSource& source) {
    return "Level file " + source.file + ", " + LevelLabel(source.mode, source.number);
}

}  // namespace

// ---- Entry points ----

std::string LevelLabel(game::GameMode mode, int number) {
    return std::string(mode == game::GameMode::CAREER ? "CAREER" : "HIGHSCHOOL") + " level " +
           std::to_string(number);
}

std::optional<LevelDefinition> ParseLevelFile(std::string_view text, const LevelSource& source) {
    LevelErrors errors(Prefix(source));
    // Tested before parsing, so that an empty file is called empty and not reported as a syntax
    // error at some byte.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        errors.Add("", "the file is empty; the level is refused");
        return std::nullopt;
    }
    Json root;
    // parse_error derives from Json::exception, so its handler has to come first; the general one
    // would catch it too and the byte position would be lost.
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        errors.Add("", "not valid JSON (at byte " + std::to_string(error.byte) +
                           "); the level is refused");
        return std::nullopt;
    } catch (const Json::exception& error) {
        // A number beyond what the reader holds, such as 1e999.
        errors.Add("", std::string("not valid JSON (") + error.what() + "); the level is refused");
        return std::nullopt;
    }
    if (!root.is_object()) {
        errors.Add("", "the top level is not an object; the level is refused");
        return std::nullopt;
    }
    LevelDefinition level;
    level.file = source.file;
    level.mode = source.mode;
    level.number = source.number;
    try {
        // The library reports a failed access or conversion by throwing. Catching it around the
        // whole read turns it into a refused level, and the half-filled definition is dropped.
        Fields top(root, "", errors);
        LevelReader(level, errors).Read(top);
    } catch (const Json::exception& error) {
        errors.Add("", std::string("a value the reader cannot take (") + error.what() +
                           "); the level is refused");
        return std::nullopt;
    }
    // Reading goes on after a problem, so `level` may hold fallback values at this point. The
    // count is what keeps such a definition from being returned.
    if (errors.Count() > 0) {
        engine::Log::Error(errors.Prefix() + ": the level is refused for the " +
                           std::to_string(errors.Count()) +
                           (errors.Count() == 1 ? " problem above" : " problems above"));
        return std::nullopt;
    }
    return level;
}

std::optional<LevelDefinition> LoadLevelFile(const LevelSource& source) {
    const engine::AtomicFile::ReadResult read = engine::AtomicFile::ReadRegularFile(source.file);
    if (read.status == engine::AtomicFile::ReadStatus::Read)
        return ParseLevelFile(read.text, source);
    // A temporary LevelErrors gives this line the same prefix as the parser's. Its count is not
    // needed, since the result is nullopt in any case.
    LevelErrors(Prefix(source))
        .Add("", read.status == engine::AtomicFile::ReadStatus::Missing
                     ? "the file is missing; the level is refused"
                     : "the file could not be read (" + read.error + "); the level is refused");
    return std::nullopt;
}

}  // namespace content
