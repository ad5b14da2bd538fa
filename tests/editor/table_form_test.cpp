// The table construction dialog: its rows and defaults, the range check of
// "Make" with its messages, the reading of typed numbers and the values
// handed on in metres and counts.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "editor/table_form.h"

namespace {

// Drives the table dialog through its text boxes and its Make handler. The form passes either a
// finished set of values or a refusal text to its window, and this recording window keeps both in
// lists, so a test can tell which way a press went. Text boxes, letters and limit labels share one
// row index. Construct fills the rows and has to run before a row is touched.
class RecordingTableWindow : public TableFormWindow {
public:
    void MakeTable(const TableValues& values) override { made.push_back(values); }
    void ShowMessage(const QString& text) override { messages << text; }
    std::vector<TableValues> made;
    QStringList messages;
};

// Gives each test a constructed form holding its defaults. The form takes the window by reference,
// so window is declared first and outlives it.
class TableFormTest : public ::testing::Test {
protected:
    TableFormTest() { form.Construct(); }
    void Type(int row, const QString& text) { form.tb[size_t(row)]->setText(text); }
    enum : int { X = 0, Y = 1, A = 2, F = 7, I = 10, P = 17, Q = 18 };

    RecordingTableWindow window;
    TableForm form{window};
};

TEST_F(TableFormTest, RowsShowLettersDefaultsTooltipsAndLimits) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form1"));
    ASSERT_EQ(form.tb.size(), 19u);
    // Joining the letters checks the order and the text of all 19 labels in one comparison.
    QString letters;
    for (QLabel* l : form.Label) letters += l->text();
    EXPECT_EQ(letters, QStringLiteral("XYABCDEFGHIJKLMNOPQ"));
    EXPECT_EQ(form.tb[X]->text(), QStringLiteral("3660"));
    EXPECT_EQ(form.tb[X]->toolTip(), QStringLiteral("Bed Length"));
    EXPECT_EQ(form.LblMinMax[X]->text(), QStringLiteral("1000/5000"));
    EXPECT_EQ(form.LblMinMax[A]->text(), QStringLiteral("-100/300"));
    EXPECT_EQ(form.tb[I]->toolTip(), QStringLiteral("Cushion overhang "));
    // Each row stands below the text box of the one before.
    for (size_t i = 1; i < form.tb.size(); ++i)
        EXPECT_GT(form.tb[i]->y(), form.tb[i - 1]->geometry().bottom());
    EXPECT_EQ(form.Picture1->size(), QSize(400, 300));
}

TEST_F(TableFormTest, DefaultsMakeTheTableInMetresAndCounts) {
    form.BtnMake_Click();
    ASSERT_EQ(window.made.size(), 1u);
    EXPECT_TRUE(window.messages.isEmpty());
    // Rows 0 to 16 are lengths typed in millimetres and divided by 1000, so 3660 becomes 3.66. The
    // last two rows are counts and pass through unchanged as 5 and 4.
    const TableValues expected{3.66f, 1.87f, 0,     0.1f,  0.01f, 0.01f, 0.08f, 0.045f, 0.01f, 0.03f,
                               0.02f, 0.105f, 0.07f, 0.02f, 0.01f, 0.01f, 0.07f, 5,      4};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(window.made[0][i], expected[i]) << i;
    // The window stays and a second press makes another table.
    EXPECT_TRUE(form.isVisible());
    form.BtnMake_Click();
    EXPECT_EQ(window.made.size(), 2u);
}

// The limits are inclusive: 5000 passes a maximum of 5000. Text is read up to where the number
// ends, so "3660mm" is 3660, and text without a number is 0. That 0 is too small for Y, whose
// minimum is 1000, but lies inside A's range of -100 to 300.
TEST_F(TableFormTest, OutOfRangeValuesAreReportedOneAtATime) {
    const QString crlf = QStringLiteral("\r\n");
    struct Case {
        int row;
        QString typed;
        QString message;  // empty: accepted
    };
    const std::vector<Case> cases = {
        {X, "999", "Parameter X (Bed Length) is too small " + crlf + " minimum value is 1000"},
        {X, "5000", ""},
        {X, "3660mm", ""},
        {I, "60", "Parameter I (Cushion overhang ) is too big " + crlf + " maximum value is 50"},
        {Y, "wide", "Parameter Y (Bed Width) is too small " + crlf + " minimum value is 1000"},
        {A, "none", ""},
        {A, "-101", "Parameter A (Skirt underhang) is too small " + crlf + " minimum value is -100"},
        {Q, "7", "Parameter Q (End Cusion detail) is too big " + crlf + " maximum value is 6"},
    };
    for (const Case& c : cases) {
        // A new form for each case keeps an earlier bad value from causing the message. The window
        // is shared, so its lists are emptied instead.
        TableForm fresh(window);
        fresh.Construct();
        window.made.clear();
        window.messages.clear();
        fresh.tb[size_t(c.row)]->setText(c.typed);
        fresh.BtnMake_Click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(window.messages.isEmpty()) << c.typed.toStdString();
            EXPECT_EQ(window.made.size(), 1u) << c.typed.toStdString();
        } else {
            // Comparing the whole list also proves that only one message was shown.
            EXPECT_EQ(window.messages, QStringList{c.message}) << c.typed.toStdString();
            EXPECT_TRUE(window.made.empty()) << c.typed.toStdString();
        }
    }
}

TEST_F(TableFormTest, TypedNumbersAreReadAndScaled) {
    Type(X, "3660mm");
    Type(F, "45.5");
    Type(A, "abc");
    Type(P, "7");
    form.BtnMake_Click();
    ASSERT_EQ(window.made.size(), 1u);
    EXPECT_FLOAT_EQ(window.made[0][X], 3.66f);
    EXPECT_FLOAT_EQ(window.made[0][F], 0.0455f);
    EXPECT_EQ(window.made[0][A], 0.0f);
    EXPECT_EQ(window.made[0][P], 7.0f);  // counts are not divided
}

// The check runs in row order and stops at the first failure, so Y in row 1 hides Q in row 18
// until Y is corrected.
TEST_F(TableFormTest, OnlyTheFirstOutOfRangeIsReported) {
    Type(Y, "10");
    Type(Q, "0");
    form.BtnMake_Click();
    ASSERT_EQ(window.messages.size(), 1);
    EXPECT_TRUE(window.messages[0].startsWith(QStringLiteral("Parameter Y ")));
    // Corrected, the next press meets Q.
    Type(Y, "1870");
    form.BtnMake_Click();
    ASSERT_EQ(window.messages.size(), 2);
    EXPECT_TRUE(window.messages[1].startsWith(QStringLiteral("Parameter Q ")));
    // A refused press hands on nothing, not even the rows that were in range.
    EXPECT_TRUE(window.made.empty());
}

// Calling Construct on an open form must not lose what the user typed; only closing it brings the
// defaults back. The final count of 19 shows that the rows are not added a second time.
TEST_F(TableFormTest, ConstructKeepsTypedValuesWhileOpenAndDefaultsAfterClosing) {
    Type(X, "4000");
    form.Construct();
    EXPECT_EQ(form.tb[X]->text(), QStringLiteral("4000"));
    form.close();
    form.Construct();
    EXPECT_EQ(form.tb[X]->text(), QStringLiteral("3660"));
    EXPECT_EQ(form.tb.size(), 19u);
}

}  // namespace
