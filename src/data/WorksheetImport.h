#pragma once

#include <string>
#include <utility>

#include "data/SheetImport.h"

namespace game {

// The import steps shared by the interface texts and the story scripts: the sheet is the one named
// by worksheetName and the request address is logged.
class WorksheetImport : public SheetImport {
public:
    // False while an import runs.
    bool updated = false;
    std::string worksheetName;

    // Starts an import.
    void ConnectGoogle();

protected:
    explicit WorksheetImport(std::string worksheet) : worksheetName(std::move(worksheet)) {}

    // Imports once at the start when autoUpdate is set; otherwise the table is ready as it is.
    void Start() override;

    std::string SheetName() const override { return worksheetName; }
    bool LogsRequestAddress() const override { return true; }
    void ImportEnded() override { updated = true; }
};

}  // namespace game
