#pragma once

#include <QString>

namespace kwolte {

// Earlier versions recorded each tune heard in the user's cache, in
// "<cache>/kwolte/tunes". The game keeps nothing there any more; what such a
// version left is removed at start-up, and with the folder gone that happens
// once. Only what was ours goes, and no link is followed: the files named like
// a recording or its temporary file (a link of that name is removed as a link),
// then "tunes" and "kwolte" when that leaves them empty. A link in the place
// of either folder, and anything else in them, stays as it is.
void removeOldTuneRecordings(const QString& cacheFolder);

} // namespace kwolte
