// The delivery notes the archive benchmarks fill their archives with: every field full, so that
// each record is as long to read, write and export as a real one.
#pragma once

#include <string>

#include "archive/delivery_note.h"

namespace ortavel::bench {

inline DeliveryNote FullNote(int number, std::string date = "05-03-24")
{
    DeliveryNote note;
    note.ProgramNumber = std::to_string(number % 99 + 1);
    note.NoteDate = std::move(date);
    note.NoteTime = "14:30";
    note.LotTotal = "12500";
    note.NoteNumber = std::to_string(number);
    note.ProducerCode = "P01";
    note.ProducerName = "Azienda Agricola Rossi";
    note.Remark = "Mele Golden prima scelta";
    for (auto& total : note.CalibreTotal) {
        total = "1.0625";
    }
    note.BenchReject = "12.5";
    note.SelectionReject = "40";
    return note;
}

}  // namespace ortavel::bench
