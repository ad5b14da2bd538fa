#pragma once
// The main window's values that its load step sets and nothing below the
// window reads: the on-screen message queue, the translated skill names and
// physics descriptions, the player's profile as stored, and the table's
// material-subset flags.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct StartupState {
    // The on-screen message queue (shown by the keep-alive timer).
    QStringList MessageQueue;
    // Entry 0 empty, entries 1 to 5 the skill levels Novice to Master.
    QStringList SkillNames;
    // Entry 0 empty, entries 1 to 5 what the physics does at each skill level.
    QStringList PhysicsTexts;

    // The player's profile.
    bool HandFlag = false;
    QString Town;
    QString Comments;
    QString PreferredGame;
    QString Iam;
    int16_t HighestBreak = 0;
    // Metres: the aiming eye's sideways offset.
    float HeadOffset = 0;

    // The table's material-subset flags, entries 0 to 5000.
    std::vector<bool> SubsetUsed;
};
