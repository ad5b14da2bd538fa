#pragma once
// The room protocol's reader: acts on one message from the room server,
// split into fields (p[1] the word). It handles its own faults and never
// fails towards its caller. The built-in reader is the lobby's
// (ReadRoomWord; room_words.cpp holds its body, so this file needs nothing
// of the words); tests install their own. The four challenge words are read
// by the challenges' side installed here, which also sends a challenge for
// the lobby; until one is, the word is written to the log ("room word " &
// word) and no challenge can be sent.
#include <QStringList>

class RoomCommandReader {
public:
    virtual ~RoomCommandReader() = default;
    virtual void ProcessRoomCommand(const QStringList& p);
};

RoomCommandReader& RoomReader();
// nullptr restores the built-in reader. The caller keeps ownership.
void InstallRoomReader(RoomCommandReader* reader);

// RoomReader().ProcessRoomCommand(p).
void ProcessRoomCommand(const QStringList& p);

class ChallengeWords {
public:
    virtual ~ChallengeWords() = default;
    // CHALLENGEFROM, CHALLENGEACCEPTED, CHALLENGEDECLINED, WITHDRAWCHALLENGE.
    virtual void Read(const QStringList& p);
    // Sends IssuedChallenge to the room; false when it could not (the user
    // has been told).
    virtual bool NewChallenge() = 0;
};

ChallengeWords& RoomChallengeWords();
// nullptr restores the built-in one. The caller keeps ownership.
void InstallChallengeWords(ChallengeWords* words);
