#pragma once
// Whether a shot runs (mode 22) or is being judged: the link's received
// commands and a watcher's fetches wait meanwhile.

bool ShotUnderWay();
