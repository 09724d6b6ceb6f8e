// The compact menu queue: records in and out at full width, views of trimmed texts, positions,
// generations and the reuse of its text store.
#include "platform/menu_entry_queue.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

// The piece is repeated whole, so the byte length is times its size: 60 times the two-byte "é"
// gives 120 bytes. Zero times gives an empty text.
std::string Repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Each text goes through the assignment of its fixed-width field, so one that is too long is cut
// there and a shorter one is padded with blanks. ORDEN, ICONO, BOTON and the colours keep the
// defaults of a new record.
QPRCRecord Record(std::string_view text, std::string_view key, std::string_view process = "",
                  std::string_view branch = "", std::int32_t level = 0) {
    QPRCRecord r;
    r.TEXTO = text;
    r.PROCEDIMIENTO = key;
    r.PROCESO = process;
    r.MODULO = branch;
    r.LEVEL = level;
    return r;
}

// The texts are compared through View(), which includes the padding. Comparing the fields
// themselves would ignore trailing blanks and let a wrongly padded text pass.
void ExpectSameBytes(const QPRCRecord& got, const QPRCRecord& expected) {
    EXPECT_EQ(got.TEXTO.View(), expected.TEXTO.View());
    EXPECT_EQ(got.PROCEDIMIENTO.View(), expected.PROCEDIMIENTO.View());
    EXPECT_EQ(got.PROCESO.View(), expected.PROCESO.View());
    EXPECT_EQ(got.MODULO.View(), expected.MODULO.View());
    EXPECT_EQ(got.ORDEN.View(), expected.ORDEN.View());
    EXPECT_EQ(got.NORMALFG, expected.NORMALFG);
    EXPECT_EQ(got.NORMALBG, expected.NORMALBG);
    EXPECT_EQ(got.SELECTEDFG, expected.SELECTEDFG);
    EXPECT_EQ(got.SELECTEDBG, expected.SELECTEDBG);
    EXPECT_EQ(got.ICONO, expected.ICONO);
    EXPECT_EQ(got.LEVEL, expected.LEVEL);
    EXPECT_EQ(got.BOTON, expected.BOTON);
}

TEST(QPRCQueue, GetGivesBackEveryRecordAtFullWidthAndViewsHoldTheTrimmedTexts) {
    // The four texts take 100 + 255 + 30 + 30 = 415 bytes, filling their fields to the last byte,
    // so there is no padding to hide a length that is one short.
    QPRCRecord every_field =
        Record(Repeat("t", 100), Repeat("K", 255), Repeat("p", 30), Repeat("m", 30), -3);
    every_field.NORMALFG = 1;
    every_field.NORMALBG = -1;
    every_field.SELECTEDFG = 0xFFFFFF;
    every_field.SELECTEDBG = 4;
    every_field.ICONO = 5;
    every_field.BOTON = 6;
    every_field.ORDEN = "007";
    const std::vector<QPRCRecord> records = {
        every_field,
        QPRCRecord{},
        Record("  Inner  blanks  ", " KEY", "MO"),
        Record("Exámenes Ñ", "", "", "Salud Ocupacional", 2),
    };
    QPRCQueue queue;
    for (const QPRCRecord& r : records)
        queue.Add(r);

    ASSERT_EQ(queue.Count(), static_cast<int>(records.size()));
    for (int position = 1; position <= queue.Count(); ++position) {
        SCOPED_TRACE(testing::Message() << "position " << position);
        const QPRCRecord& expected = records[static_cast<std::size_t>(position - 1)];
        // The buffer starts with other texts and another level, so a text that Get left alone, or
        // overwrote without padding it again, would show up in the comparison.
        QPRCRecord got = Record("stale", "STALE", "stale", "stale", 9);
        ASSERT_TRUE(queue.Get(position, got));
        ExpectSameBytes(got, expected);
        const QPRCEntryView view = queue[position];
        EXPECT_EQ(view.TEXTO, expected.TEXTO.Trimmed());
        EXPECT_EQ(view.PROCEDIMIENTO, expected.PROCEDIMIENTO.Trimmed());
        EXPECT_EQ(view.PROCESO, expected.PROCESO.Trimmed());
        EXPECT_EQ(view.MODULO, expected.MODULO.Trimmed());
        EXPECT_EQ(view.LEVEL, expected.LEVEL);
    }
    // Find gives the position of the entry, counted from 1, and 0 when nothing matches. The
    // leading blank is part of the stored key, so " KEY" is found at 3 and "KEY" is not found.
    EXPECT_EQ(queue.Find([](const QPRCEntryView& e) { return e.PROCEDIMIENTO == " KEY"; }), 3);
    EXPECT_EQ(queue.Find([](const QPRCEntryView& e) { return e.PROCEDIMIENTO == "KEY"; }), 0);
}

// An entry added from texts of any length keeps what its field would keep.
TEST(QPRCQueue, TextsAddedFromAViewAreCutAsTheirFieldsCutThem) {
    // The lengths are chosen around the field ends. For the 100 bytes of TEXTO, "a" with 80 "é"
    // has a letter lying across the end and keeps 1 + 49 * 2 = 99 bytes, while 60 "é" fill the
    // field exactly with 50 letters. The last text does the same with a three-byte character after
    // 29 bytes, at the end of a 30-byte field.
    const std::vector<std::string> texts = {
        "",
        "short  ",
        Repeat("é", 60),
        "a" + Repeat("é", 80),
        Repeat("x", 99) + "é",
        Repeat("ñ", 130),
        Repeat(" ", 300),
        Repeat("y", 29) + "\xE2\x82\xAC",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::Message() << text.size() << " bytes");
        QPRCEntryView view;
        view.TEXTO = text;
        view.PROCEDIMIENTO = text;
        view.PROCESO = text;
        view.MODULO = text;
        QPRCQueue queue;
        queue.Add(view);
        QPRCRecord got;
        ASSERT_TRUE(queue.Get(1, got));
        // The expected record gets the same text by plain field assignment, so the cut made by the
        // fields is the reference for the cut made by the queue.
        ExpectSameBytes(got, Record(text, text, text, text));
        EXPECT_EQ(queue[1].TEXTO, got.TEXTO.Trimmed());
    }
}

// The row type a run is read from: AddRun takes the lengths and the level from it. The lengths
// stand in the order TEXTO, PROCEDIMIENTO, PROCESO, MODULO, one byte each, which is enough for the
// 255 bytes of the longest field.
struct PackedRow {
    std::array<std::uint8_t, QPRCPackedTexts::kTexts> lengths{};
    std::int32_t level = 0;
};

// Texts packed ahead go in with one copy a run and come out as the same record added from its
// fields would; lengths past a field are cut as the field cuts them, and the run goes on after.
TEST(QPRCQueue, PackedTextsComeOutAsTheRecordTheyWerePackedFrom) {
    QPRCRecord full = Record(Repeat("t", 100), Repeat("K", 255), Repeat("p", 30), Repeat("m", 30));
    full.ICONO = 5;
    full.ORDEN = "007";
    const std::vector<QPRCRecord> records = {
        full,
        QPRCRecord{},
        Record("  Inner  blanks  ", " KEY", "MO", "", -3),
        Record("Exámenes Ñ", "", "", "Salud Ocupacional", 2),
    };
    QPRCQueue queue;
    for (const QPRCRecord& r : records) {
        // 415 bytes hold the four texts at their full widths. The question marks stay wherever
        // PackTexts writes nothing, so reading beyond the packed lengths would bring them into an
        // entry.
        std::string texts(415, '?');
        const PackedRow row[] = {{PackTexts(r, texts.data()), r.LEVEL}};
        queue.AddRun(ShortFieldsOf(r), texts.data(), std::span<const PackedRow>(row));
    }
    // The records after the first, their texts side by side, in one run with the first's fields.
    std::string side_by_side(3 * 415, '?');
    std::vector<PackedRow> run;
    std::size_t bytes = 0;
    for (std::size_t i = 1; i < records.size(); ++i) {
        run.push_back({PackTexts(records[i], side_by_side.data() + bytes), records[i].LEVEL});
        // The next record is packed right behind the bytes just written. AddRun has nothing but
        // the lengths to find where a row's texts begin, so a gap here would shift every row after
        // it.
        bytes += QPRCPackedTexts{.lengths = run.back().lengths}.Size();
    }
    // The result is the position of the last entry added: four entries were there and three come
    // in, which makes 7.
    EXPECT_EQ(
        queue.AddRun(ShortFieldsOf(full), side_by_side.data(), std::span<const PackedRow>(run)), 7);
    for (int position = 1; position <= queue.Count(); ++position) {
        SCOPED_TRACE(testing::Message() << "position " << position);
        QPRCRecord got = Record("stale", "STALE", "stale", "stale", 9);
        ASSERT_TRUE(queue.Get(position, got));
        if (position <= 4) {
            ExpectSameBytes(got, records[static_cast<std::size_t>(position - 1)]);
            continue;
        }
        // Positions 5 to 7 come from the run, which began with the second record, so position 5
        // compares with records[1].
        const QPRCRecord& written = records[static_cast<std::size_t>(position - 4)];
        QPRCRecord expected = full; // the run's fields, the row's texts and level
        expected.TEXTO = written.TEXTO;
        expected.PROCEDIMIENTO = written.PROCEDIMIENTO;
        expected.PROCESO = written.PROCESO;
        expected.MODULO = written.MODULO;
        expected.LEVEL = written.LEVEL;
        ExpectSameBytes(got, expected);
    }

    const std::string over_long = Repeat("x", 99) + "é"; // 101 bytes for a field of 100
    const std::string texts = "before" + over_long + "next" + "after";
    // The middle row declares 101 + 4 bytes. Its TEXTO is stored as 99, but the source must still
    // move on by 101, so that "next" is read at 6 + 101 = 107. Moving on by 99 would give MODULO
    // the two bytes of "é" and then "ne".
    const PackedRow cut_in_the_middle[] = {
        {{6, 0, 0, 0}, 1},
        {{static_cast<std::uint8_t>(over_long.size()), 0, 0, 4}, 2},
        {{5, 0, 0, 0}, 3}};
    queue.Free();
    EXPECT_EQ(queue.AddRun({}, texts.data(), std::span<const PackedRow>(cut_in_the_middle)), 3);
    EXPECT_EQ(queue[1].TEXTO, "before");
    EXPECT_EQ(queue[2].TEXTO, Repeat("x", 99));
    EXPECT_EQ(queue[2].MODULO, "next");
    EXPECT_EQ(queue[2].LEVEL, 2);
    EXPECT_EQ(queue[3].TEXTO, "after");
    EXPECT_EQ(queue[3].LEVEL, 3);
}

TEST(QPRCQueue, PositionsOutsideTheQueueChangeNothing) {
    QPRCQueue queue;
    queue.Add(Record("Uno", "UNO"));
    const std::uint64_t generation = queue.Generation();
    // With one entry these are the position before the first, a negative one and the one just past
    // the end.
    for (const int position : {0, -1, 2}) {
        QPRCRecord buffer = Record("Buffer", "BUF");
        EXPECT_FALSE(queue.Get(position, buffer)) << position;
        ExpectSameBytes(buffer, Record("Buffer", "BUF"));
        EXPECT_FALSE(queue.Put(position, Record("Otro", "OTRO"))) << position;
    }
    EXPECT_EQ(queue.Generation(), generation);
    EXPECT_EQ(queue.Count(), 1);
    EXPECT_EQ(queue[1].TEXTO, "Uno");
}

TEST(QPRCQueue, EveryChangeAndOnlyAChangeMovesTheGeneration) {
    QPRCQueue queue;
    std::uint64_t seen = queue.Generation();
    // Each call also takes over the current generation, so the next call answers for what happened
    // since this one. The test asks whether the number differs, not by how much.
    const auto changed = [&] {
        const bool moved = queue.Generation() != seen;
        seen = queue.Generation();
        return moved;
    };
    queue.Add(Record("Uno", "UNO"));
    EXPECT_TRUE(changed()) << "Add";
    queue.Put(1, Record("Dos", "DOS"));
    EXPECT_TRUE(changed()) << "Put";
    queue.ShortFields(1).LEVEL = -2;
    EXPECT_TRUE(changed()) << "writing a short field";

    QPRCRecord buffer;
    queue.Get(1, buffer);
    // The const reference selects the const ShortFields, which is for reading. Calling it on the
    // queue itself would select the overload that is written through above.
    const QPRCQueue& reader = queue;
    EXPECT_EQ(reader[1].TEXTO, "Dos");
    EXPECT_EQ(reader.ShortFields(1).LEVEL, -2);
    EXPECT_EQ(reader.Find([](const QPRCEntryView&) { return true; }), 1);
    EXPECT_FALSE(changed()) << "reading";

    queue.Free();
    EXPECT_TRUE(changed()) << "Free";
    EXPECT_EQ(queue.Count(), 0);
}

// Rewriting entries again and again, longer and shorter, leaves the others as they were and never
// lets the queue hold more than twice what a fresh queue of the same entries holds.
TEST(QPRCQueue, PutsKeepTheOtherEntriesAndReuseTheTextStore) {
    QPRCQueue queue;
    const std::vector<QPRCRecord> kept = {Record("Primero", "UNO", "MO", "Ramo", 1),
                                          Record("Tercero", "TRES", "", "", 3)};
    queue.Add(kept[0]);
    queue.Add(Record("Segundo", "DOS"));
    queue.Add(kept[1]);
    QPRCRecord last;
    for (int round = 0; round < 200; ++round) {
        // Even rounds write 100 + 255 + 1 + 1 = 357 bytes of text and odd rounds a single byte.
        // The level is the round number, so an entry left over from an earlier round is noticed.
        last = round % 2 == 0 ? Record(Repeat("L", 100), Repeat("K", 255), "P", "M", round)
                              : Record("c", "", "", "", round);
        ASSERT_TRUE(queue.Put(2, last));
    }
    QPRCQueue fresh;
    for (const QPRCRecord& r : {kept[0], last, kept[1]})
        fresh.Add(r);

    QPRCRecord got;
    for (const auto& [position, expected] :
         std::vector<std::pair<int, QPRCRecord>>{{1, kept[0]}, {2, last}, {3, kept[1]}}) {
        SCOPED_TRACE(testing::Message() << "position " << position);
        ASSERT_TRUE(queue.Get(position, got));
        ExpectSameBytes(got, expected);
    }
    // Round 199 is odd, so the last entry is the short one and the fresh queue is small. The 100
    // long rounds wrote 35,700 bytes of text in all; a store that kept them would be far beyond
    // this bound.
    EXPECT_LE(queue.Bytes(), 2 * fresh.Bytes());
}

} // namespace
