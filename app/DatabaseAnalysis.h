// The analysis of a database (analysis/Analysis.h), kept as the parameter "Analysis"
// ("classic" or "modern") in its master file. A master file without it, or with any
// other value, reads as classic: databases made before the choice existed keep the
// analysis they were scanned with. Databases created by Startup get "modern".
#pragma once

#include "analysis/Analysis.h"
#include "app/DatabaseParameters.h"
#include "index/WordDatabase.h"

namespace trovine {

Analysis ReadAnalysis(const DatabaseParameters& parameters);
// The analysis of the database in its folder.
Analysis AnalysisOf(const WordDatabase& database);

// Stores analysis for database; a change marks the database for a full rescan (as a
// change of its wildcards does). Returns false when it was already the database's.
bool SetAnalysis(WordDatabase& database, Analysis analysis);

}  // namespace trovine
