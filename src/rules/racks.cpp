/*
 * Lays out the balls for snooker, Pool and 9 Ball. Setupballs derives the ball radius, the table
 * length and the baulk spots from the settings and the table frame, loads the colours and then
 * calls the rack for the game type. Each rack first chooses positions and identities, then settles
 * the balls in a final loop that fixes their height and copies the position to the spot. The racks
 * read the shared radius and frame, so those must be current before a rack is set up directly.
 */
#include "rules/racks.h"

#include <array>

#include "foundation/error_trap.h"
#include "foundation/settings_table.h"
#include "foundation/random.h"
#include "foundation/translation.h"
#include "foundation/vector_math.h"
#include "physics/ball_colours.h"
#include "physics/physics_params.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"
#include "platform/system/ansi.h"
#include "rules/referee_state.h"

namespace {

// The same for the white and the object balls.
constexpr float kRackBallMass = 0.25f;

// p + u (a s) + v (b s): a place given in steps along two directions.
Vec3 RackOffsetPoint(const Vec3& p, float a, float b, const Vec3& u, const Vec3& v, float s) {
    return Vec3Add(Vec3Add(p, Vec3Scale(u, a * s)), Vec3Scale(v, b * s));
}

// Mass and moment of inertia of a solid ball of the rack's mass.
void GiveMass(BallRecord& b, float r) {
    b.Mass = kRackBallMass;
    b.Inertia = 2.0f / 5.0f * b.Mass * r * r;
}

// Placed, at rest on the bed, its own spot where it stands.
void SettleBall(BallRecord& b, float height) {
    b.Position.z = height;
    // Copied after the height is set, so that a ball put back on its spot rests at the right
    // level.
    b.Spot = b.Position;
    b.OnTable = true;
    b.Orientation = IdentityMatrix();
    b.EventCount = 0;
    b.AtRest = true;
    b.Supported = true;
}

// The index is the ball's Colour: 1 white, 2 red, 3 yellow up to 8 black.
void SnookerColours() {
    BallColourTable& c = BallColours();
    c[1] = ArgbColour(255, 240, 240, 240);
    c[2] = ArgbColour(255, 210, 10, 20);
    c[3] = ArgbColour(255, 240, 240, 20);
    c[4] = ArgbColour(255, 0, 90, 28);
    c[5] = ArgbColour(255, 148, 94, 20);
    c[6] = ArgbColour(255, 16, 16, 196);
    c[7] = ArgbColour(255, 255, 120, 190);
    c[8] = ArgbColour(255, 0, 0, 0);
}

// Leaves entry 1 alone, so the white comes from SnookerColours, which Setupballs runs first.
void PoolColours() {
    BallColourTable& c = BallColours();
    c[2] = ArgbColour(255, 220, 180, 0);
    c[3] = ArgbColour(255, 0, 20, 200);
    c[4] = ArgbColour(255, 200, 0, 0);
    c[5] = ArgbColour(255, 150, 20, 250);
    c[6] = ArgbColour(255, 255, 100, 20);
    c[7] = ArgbColour(255, 0, 180, 50);
    c[8] = ArgbColour(255, 100, 50, 20);
    c[9] = ArgbColour(255, 20, 20, 20);
}

// The white is ball 1 and is labelled "0"; ball 2 carries "1", and so on.
QString NumberLabel(int index) { return index == 1 ? QStringLiteral("0") : QString::number(index - 1); }

void RackSnooker() {
    TableState& table = Table();
    const TableFrame& frame = InPlay().TableFrame;
    RefereeState& ref = Referee();
    const float r = Physics().BallRadius;
    const float L = frame.TableLength;
    const Vec3& axis = frame.TableAxis;
    const Vec3& side = frame.SideAxis;
    // The apex of the triangle of reds, a quarter of the table length from HeadPoint; the pink is
    // placed relative to it as well.
    const Vec3 pinkPoint = RackOffsetPoint(frame.HeadPoint, -0.25f, 0, axis, side, L);

    const int numReds = ref.NumReds;
    // The white, the reds and six colours: 15 reds make 22 balls.
    table.NumBalls = static_cast<int16_t>(numReds + 7);
    for (int i = 1; i <= table.NumBalls; ++i) {
        BallRecord& b = table.Ball(i);
        b.Group = 0;
        if (i == 1) {
            b.Position = RackOffsetPoint(frame.FootPoint, 0.2f, 0.05f, axis, side, L);
            b.Colour = 1;
            b.Name = QStringLiteral("White");
            b.Value = -4;
        } else if (i <= numReds + 1) {
            // Row n holds n + 1 reds, lateral steps n, n - 2, ... -n.
            int n = 0;
            int first = 2;
            // Steps through the rows until i falls inside one; first is the row's lowest ball
            // index. For i = 6 it passes row 0 (ball 2) and row 1 (balls 3 and 4) and stops at n =
            // 2, first = 5.
            while (i >= first + n + 1) {
                first += n + 1;
                ++n;
            }
            // For i = 6 this is 2 - 2 * (6 - 5) = 0, the middle of the row of three; balls 5 and 7
            // get 2 and -2.
            const int m = n - 2 * (i - first);
            // In ball radii, rows lie 1.732 apart and neighbours in a row 2.01. Reds of adjoining
            // rows are then about 2.002 radii apart, so no two overlap at the start.
            b.Position = RackOffsetPoint(pinkPoint, 0.866f * static_cast<float>(2 * n),
                                     1.005f * static_cast<float>(m), axis, side, r);
            b.Colour = 2;
            b.Name = xlate(QStringLiteral("Red")) + QStringLiteral(" ") + QString::number(i - 1);
            b.Value = 1;
        } else {
            // With 15 reds, ball 17 gives 1 and ball 22 gives 6.
            const int colour = i - numReds - 1;  // 1 yellow .. 6 black
            switch (colour) {
            case 1:
                b.Position = table.YellowSpot;
                b.Name = xlate(QStringLiteral("Yellow"));
                break;
            case 2:
                b.Position = table.GreenSpot;
                b.Name = xlate(QStringLiteral("Green"));
                break;
            case 3:
                b.Position = table.BaulkPoint;
                b.Name = xlate(QStringLiteral("Brown"));
                break;
            case 4:
                b.Position = RackOffsetPoint(frame.FootPoint, 0.5f, 0, axis, side, L);
                b.Name = xlate(QStringLiteral("Blue"));
                break;
            case 5:
                // Two steps of 1.005 radii in front of the apex red, so the pink stands close to
                // it without touching.
                b.Position = RackOffsetPoint(pinkPoint, -2, 0, axis, side, 1.005f * r);
                b.Name = xlate(QStringLiteral("Pink"));
                break;
            default:
                // The negative length turns the offset back from HeadPoint towards the middle of
                // the table.
                b.Position = RackOffsetPoint(frame.HeadPoint, static_cast<float>(0.324 / 3.66), 0,
                                         axis, side, -L);
                b.Name = xlate(QStringLiteral("Black"));
                break;
            }
            // Entries 1 and 2 belong to the white and the reds, so yellow uses 3 and black 8. The
            // values on the next line run from 2 for yellow to 7 for black.
            b.Colour = static_cast<int16_t>(colour + 2);
            b.Value = static_cast<int16_t>(colour + 1);
        }
    }
    // Runs after all positions are chosen, because settling copies each one into Spot.
    for (int i = 1; i <= table.NumBalls; ++i) {
        BallRecord& b = table.Ball(i);
        SettleBall(b, r + 0.0001f);
        GiveMass(b, r);
        b.Respot = false;
    }
}

// A place in the triangle: k counts along the table from the apex, two per row, and m counts
// sideways, two between neighbours. The black has k = 4 and m = 0, the middle of the third row.
struct PoolPlace {
    const char* prefix;
    int k;
    int m;
    int16_t group;
};

// Balls 2..16 of the pool triangle.
constexpr std::array<PoolPlace, 15> kPoolPlaces{{
    {"YellowSpot ", 0, 0, kSpots},
    {"BlueSpot ", 4, -2, kSpots},
    {"RedSpot", 4, 2, kSpots},
    {"PurpleStripe ", 6, 1, kStripes},
    {"OrangeSpot ", 8, -4, kSpots},
    {"GreenSpot", 8, 0, kSpots},
    {"BrownSpot", 8, 4, kSpots},
    {"BlackSpot ", 4, 0, kOnTheBlack},
    {"YellowStripe ", 2, 1, kStripes},
    {"BlueStripe ", 2, -1, kStripes},
    {"RedStripe ", 6, -3, kStripes},
    {"PurpleSpot ", 6, -1, kSpots},
    {"OrangeStripe ", 6, 3, kStripes},
    {"GreenStripe ", 8, -2, kStripes},
    {"BrownStripe ", 8, 2, kStripes},
}};

// The seven slots (k, m) of 9 Ball's balls 3..9, slot numbers 3..9.
constexpr std::array<std::array<int, 2>, 7> kNineBallSlots{{
    {4, 2}, {4, -2}, {6, -1}, {8, 0}, {2, -1}, {6, 1}, {2, 1}}};

// The Windows-1252 code of the first character of name.
int64_t FirstCharacterCode(const QString& name) {
    // Without this test, taking the first character of an empty name would read past its end.
    if (name.isEmpty()) RaiseError(QStringLiteral("Invalid procedure call or argument"), 5);
    // The unsigned cast keeps codes above 127 positive, so the sum of two names is never negative.
    return static_cast<uint8_t>(platform::ToAnsi(name.left(1)).at(0));
}

}  // namespace

// The steps build on each other: the radius and TableLength are read by the racks, and the baulk
// spots by RackSnooker.
void Setupballs(int32_t GameType) {
    TrapErrors(QStringLiteral("Setupballs"), [&] {
        PhysicsParams& physics = Physics();
        // The setting is a diameter in thousandths of the table's unit, so 50 gives a radius of
        // 0.025.
        physics.BallRadius = Settings()[kBallDiameterSetting].value / 2000;

        RefereeState& ref = Referee();
        // Sets the size of the rack for the snooker games. Pool and 9 Ball keep the last NumReds,
        // which their racks do not use.
        switch (GameType) {
        case kTestSnooker: ref.NumReds = 1; break;
        case kShortSnooker: ref.NumReds = 10; break;
        case kFullSnooker: ref.NumReds = 15; break;
        case kMegaSnooker: ref.NumReds = 21; break;
        default: break;
        }

        TableFrame& frame = InPlay().TableFrame;
        frame.TableLength = Vec3Dist(frame.FootPoint, frame.HeadPoint);
        const float L = frame.TableLength;

        TableState& table = Table();
        // The baulk line and the D are fixed proportions of the table length: a length of 3.66
        // gives 0.74 and 0.29, and other tables scale with it.
        table.BaulkPoint = RackOffsetPoint(frame.FootPoint, static_cast<float>(0.74 / 3.66), 0,
                                       frame.TableAxis, frame.SideAxis, L);
        table.DRadius = static_cast<float>(0.29 / 3.66) * L;
        // The scale is 1 because DRadius already contains the table length. Yellow and green lie
        // on opposite sides of BaulkPoint.
        table.YellowSpot =
            RackOffsetPoint(table.BaulkPoint, 0, -table.DRadius, frame.TableAxis, frame.SideAxis, 1);
        table.GreenSpot =
            RackOffsetPoint(table.BaulkPoint, 0, table.DRadius, frame.TableAxis, frame.SideAxis, 1);

        // Loaded for every game, since the pool colours fill only entries 2 to 9 and would leave
        // the white unset.
        SnookerColours();

        if (GameType == kPool) {
            SetupPoolRack();
        } else if (GameType == kNineBall) {
            SetupNineBallRack();
        } else {
            // Any type other than Pool and 9 Ball ends here, with whatever NumReds holds.
            RackSnooker();
        }
    });
}

// Positions, names, groups and colours come first; the closing loop settles all 16 balls.
void SetupPoolRack() {
    TableState& table = Table();
    const TableFrame& frame = InPlay().TableFrame;
    const float r = Physics().BallRadius;
    const Vec3 apex = Vec3Lerp(frame.FootPoint, frame.HeadPoint, 0.75f);
    table.NumBalls = 16;

    BallRecord& white = table.Ball(1);
    white.Position = Vec3Lerp(frame.FootPoint, frame.HeadPoint, 0.2f);
    white.Name = xlate(QStringLiteral("White"));
    white.Value = -4;
    white.Group = kTheWhite;
    white.Colour = 1;

    for (int i = 2; i <= 16; ++i) {
        // The table starts with ball 2, hence the shift by two; the number in the name is i - 1.
        const PoolPlace& place = kPoolPlaces[static_cast<size_t>(i - 2)];
        BallRecord& b = table.Ball(i);
        b.Position = RackOffsetPoint(apex, 0.86f * static_cast<float>(place.k),
                                 static_cast<float>(place.m), frame.TableAxis, frame.SideAxis,
                                 1.005f * r);
        b.Name = QString::fromLatin1(place.prefix) + QStringLiteral(" ") + QString::number(i - 1);
        b.Group = place.group;
        // Seven colours are used twice: balls 10..16 take entries 2..8 again, so ball 10 has the
        // colour of ball 2. Entry 9 belongs to ball 9 alone.
        b.Colour = static_cast<int16_t>(i <= 9 ? i : i - 8);
    }
    PoolColours();

    for (int i = 1; i <= 16; ++i) {
        BallRecord& b = table.Ball(i);
        SettleBall(b, r + 0.001f);
        b.NumberLabel = NumberLabel(i);
        GiveMass(b, r);
    }
}

// Builds a diamond of nine places in rows of 1, 2, 3, 2 and 1. Ball 2 takes the apex and ball 10
// the centre, and the other seven share the remaining slots, by a formula in an on-line game and
// at random otherwise.
void SetupNineBallRack() {
    TableState& table = Table();
    // Not const, because a degenerate axis is corrected in the shared frame itself and stays
    // corrected after this call.
    TableFrame& frame = InPlay().TableFrame;
    RefereeState& ref = Referee();
    const float r = Physics().BallRadius;
    const Vec3 apex = Vec3Lerp(frame.FootPoint, frame.HeadPoint, 0.75f);
    table.NumBalls = 10;
    PoolColours();

    BallRecord& white = table.Ball(1);
    white.Position = Vec3Lerp(frame.FootPoint, frame.HeadPoint, 0.25f);
    white.Name = xlate(QStringLiteral("White"));
    white.Colour = 1;
    white.Group = kTheWhite;

    static const std::array<QString, 9> names{
        QStringLiteral("YellowSpot1"), QStringLiteral("BlueSpot2"),  QStringLiteral("RedSpot3"),
        QStringLiteral("Purplespot4"), QStringLiteral("OrangeSpot5"), QStringLiteral("GreenSpot6"),
        QStringLiteral("BrownSpot7"),  QStringLiteral("BlackSpot8"), QStringLiteral("9 ball")};
    for (int i = 2; i <= 10; ++i) {
        BallRecord& b = table.Ball(i);
        b.Name = names[static_cast<size_t>(i - 2)];
        // The last ball reuses entry 2, the colour of ball 2.
        b.Colour = static_cast<int16_t>(i == 10 ? 2 : i);
    }

    // A frame lying along neither x nor y still gets a diamond.
    if (frame.TableAxis.x == 0 && frame.TableAxis.y == 0) frame.TableAxis.x = 1;
    // Distinct x and y are also needed by the random placing below: if all slots shared them, each
    // would look taken and its loop would not end.
    if (frame.SideAxis.x == 0 && frame.SideAxis.y == 0) frame.SideAxis.y = 1;

    const Vec3 axis = Vec3Scale(frame.TableAxis, 0.87f);
    // Slightly more than the radius, which leaves a small gap between neighbours. With unit axes
    // at right angles, the balls of the second row lie about 2.009 radii from the apex ball.
    const float unit = 1.001f * r;
    auto place = [&](int k, int m) {
        return RackOffsetPoint(apex, static_cast<float>(k), static_cast<float>(m), axis,
                           frame.SideAxis, unit);
    };
    auto slotPlace = [&](int64_t slot) {
        // Only 3..9 have an entry; the apex and the centre are not in the list.
        if (slot < 3 || slot > 9) RaiseError(QStringLiteral("Subscript out of range"), 9);
        const auto& km = kNineBallSlots[static_cast<size_t>(slot - 3)];
        return place(km[0], km[1]);
    };

    BallRecord& one = table.Ball(2);
    one.Position = place(0, 0);
    one.Group = kSpots;
    BallRecord& nine = table.Ball(10);
    // The centre of the diamond, in the middle row between slots 3 and 4.
    nine.Position = place(4, 0);
    nine.Group = kStripes;

    // On-line, nothing random enters: the same names, leg count and scores give the same rack.
    const bool online = ref.CurrentGame.OpponentIndex > 0;
    int64_t nameCodes = 0;
    int64_t legsPlayed = 0;
    if (online) {
        nameCodes = FirstCharacterCode(ref.Player(1).Name) + FirstCharacterCode(ref.Player(2).Name);
        // Turns the pair of scores into one number that differs between them: with Legs 5, scores
        // of 2 and 1 give 7, and 1 and 2 give 11.
        legsPlayed = static_cast<int64_t>(ref.Legs) * ref.Player(2).Score + ref.Player(1).Score;
    }
    for (int i = 3; i <= 9; ++i) {
        BallRecord& b = table.Ball(i);
        if (online) {
            // Seven consecutive i have seven different remainders, so no slot is used twice. At no
            // legs won the product is 0: balls 3 to 6 get slots 6 to 9, and balls 7 to 9 get slots
            // 3 to 5.
            b.Position = slotPlace((nameCodes * legsPlayed + i) % 7 + 3);
        } else {
            bool taken = true;
            // Draws again until the slot is free. There are as many slots as balls, so even ball 9
            // finds one left.
            while (taken) {
                // The cast cuts off the fraction: a draw of 0.5 gives 3 and so slot 6.
                b.Position = slotPlace(static_cast<int64_t>(Rnd() * 7) + 3);
                taken = false;
                for (int j = 3; j < i && !taken; ++j) {
                    const Vec3& other = table.Ball(j).Position;
                    // Exact comparison works because the same slot always computes to the same
                    // coordinates. Balls 2 and 10 need no test, as their places are not among the
                    // slots.
                    taken = other.x == b.Position.x && other.y == b.Position.y;
                }
            }
        }
        b.Group = kSpots;
    }

    // Must follow the placing, since settling takes each ball's spot from its position.
    for (int i = 1; i <= 10; ++i) {
        BallRecord& b = table.Ball(i);
        b.Value = 1;
        SettleBall(b, r + 0.001f);
        b.NumberLabel = NumberLabel(i);
    }
}
