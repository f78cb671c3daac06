/*
 * Turns the analysis name stored in a database's master file into an Analysis value and back, with
 * Classic standing in for text that does not parse.
 */
#include "app/DatabaseAnalysis.h"

#include "app/Settings.h"

namespace trovine {

Analysis ReadAnalysis(const DatabaseParameters& parameters) {
    return ParseAnalysis(ReadParameter(parameters, setting::kAnalysis)).value_or(Analysis::Classic);
}

Analysis AnalysisOf(const WordDatabase& database) {
    return ReadAnalysis(DatabaseParameters(database.GetDatabasePath()));
}

bool SetAnalysis(WordDatabase& database, Analysis analysis) {
    const DatabaseParameters parameters(database.GetDatabasePath());
    if (ReadParameter(parameters, setting::kAnalysis) == AnalysisName(analysis)) {
        return false;
    }
    WriteParameter(parameters, setting::kAnalysis, AnalysisName(analysis));
    // Comes after the write, so a write that raises requests no rescan.
    database.RequestRescan();
    return true;
}

}  // namespace trovine
