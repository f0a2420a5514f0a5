// The stored documents of the Delta tests (kept apart from the test class:
// the meta-object compiler does not read raw strings holding escapes).
#include "DeltaCases.h"

// Keeps the test documents in tables that are built on the first call and returned by reference,
// so the pointers in them lead to string literals that last for the whole run. In the round trip
// table a null third field means that the document is written back as stored. In notDeltaCases()
// the same field holds the plain text to be shown and is set in each row, because its reader
// converts it without a null check.
const QList<DeltaCase>& deltaRoundTripCases()
{
    // The rows with a third text show what the writer settles on: "list" comes before "indent",
    // "bold" before "color", plain neighbours are joined ("One " and "two" become "One two\n"),
    // and a missing final line break is added.
    static const QList<DeltaCase> cases{
        {"empty document", R"([{"insert":"\n"}])", nullptr},
        {"plain lines", R"([{"insert":"Stock check on Monday\nOrder Arnica 30\n"}])", nullptr},
        {"bold italic underline strike", R"([{"insert":"Dr. Mehra","attributes":{"bold":true}},{"insert":" on leave "},{"insert":"Friday","attributes":{"italic":true,"underline":true}},{"insert":" and "},{"insert":"Sat","attributes":{"strike":true}},{"insert":"\n"}])", nullptr},
        {"headers", R"([{"insert":"Notice"},{"insert":"\n","attributes":{"header":1}},{"insert":"Timings"},{"insert":"\n","attributes":{"header":2}},{"insert":"9 to 5\n"}])", nullptr},
        {"bullet and ordered lists", R"([{"insert":"Arnica"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"Rhus Tox"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"Call lab"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"Order stock"},{"insert":"\n","attributes":{"list":"ordered"}}])", nullptr},
        {"nested list and alignment", R"([{"insert":"Morning"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"Sac Lac"},{"insert":"\n","attributes":{"indent":1,"list":"bullet"}},{"insert":"Centred"},{"insert":"\n","attributes":{"align":"center"}}])", R"([{"insert":"Morning"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"Sac Lac"},{"insert":"\n","attributes":{"list":"bullet","indent":1}},{"insert":"Centred"},{"insert":"\n","attributes":{"align":"center"}}])"},
        {"link", R"([{"insert":"Rates: "},{"insert":"clinic page","attributes":{"link":"https://shantihomoeo.example.in/rates"}},{"insert":"\n"}])", nullptr},
        {"unknown attributes kept", R"([{"insert":"Red note","attributes":{"color":"#e60000","bold":true}},{"insert":" big","attributes":{"size":"large"}},{"insert":"\n","attributes":{"blockquote":true}}])", R"([{"insert":"Red note","attributes":{"bold":true,"color":"#e60000"}},{"insert":" big","attributes":{"size":"large"}},{"insert":"\n","attributes":{"blockquote":true}}])"},
        {"embed kept", R"([{"insert":"See "},{"insert":{"image":"https://example.in/x.png"}},{"insert":" above\n"}])", nullptr},
        {"adjacent plain operations joined", R"([{"insert":"One "},{"insert":"two"},{"insert":"\n"}])", R"([{"insert":"One two\n"}])"},
        {"missing final line break", R"([{"insert":"No end"}])", R"([{"insert":"No end\n"}])"},
        {"devanagari text", R"([{"insert":"नमस्ते\n"}])", nullptr},
    };
    return cases;
}

// A line's format sits on the "\n" that ends it, so "Title" becomes a heading through the
// operation after it. The result is three blocks, the last two in one list.
const char* deltaHeaderAndList()
{
    return R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":1}},{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"b"},{"insert":"\n","attributes":{"list":"bullet"}}])";
}

const QList<DeltaCase>& notDeltaCases()
{
    // Valid JSON is not enough to count as Delta: an insert of the number 5 is refused too. The
    // last row loses its final line break, as that one ends a line and opens no new one.
    static const QList<DeltaCase> cases{
        {"plain note", "Patient prefers evening visits", "Patient prefers evening visits"},
        {"broken JSON", R"([{"insert":"half)", R"([{"insert":"half)"},
        {"JSON object", R"({"insert":"x"})", R"({"insert":"x"})"},
        {"list without insert", R"([{"text":"x"}])", R"([{"text":"x"}])"},
        {"insert of a number", R"([{"insert":5}])", R"([{"insert":5}])"},
        {"empty text", "", ""},
        {"two lines", "Line one\nLine two\n", "Line one\nLine two"},
    };
    return cases;
}
