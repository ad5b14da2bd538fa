// The object list: one row per object with its flags and colours, a Visible
// click storing its row at once, "Toggle Vis", "Save", the scroll step and
// a refill after objects went.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "editor/object_form.h"
#include "scene/cls_scene.h"

namespace {

class ObjectFormTest : public ::testing::Test {
protected:
    // n objects "o1".."on", visible but for those listed.
    void Objects(int n, std::initializer_list<int> hidden = {}) {
        for (int i = 1; i <= n; ++i) {
            const QString name = QStringLiteral("o%1").arg(i);
            scene->AddObject(name, 0, 0, 0, 0);
            const bool visible = std::find(hidden.begin(), hidden.end(), i) == hidden.end();
            scene->SetObjectInfo(int16_t(i), name, i == 1, visible, i != 1);
        }
    }
    SceneObject Obj(int i) const { return scene->GetObject(int16_t(i)); }
    objedit& Row(int i) { return *form.rows[size_t(i - 1)]; }

    std::shared_ptr<clsscene> scene = std::make_shared<clsscene>();
    ObjectForm form;
};

TEST_F(ObjectFormTest, RowsShowEachObjectOnAlternatingColours) {
    Objects(3, {2});
    form.fill(scene);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Objects"));
    ASSERT_EQ(form.rows.size(), 3u);
    EXPECT_TRUE(Row(1).ChkVisible->isChecked());
    EXPECT_FALSE(Row(2).ChkVisible->isChecked());
    EXPECT_TRUE(Row(3).ChkVisible->isChecked());
    EXPECT_TRUE(Row(1).ChkImposter->isChecked());
    EXPECT_FALSE(Row(1).ChkCollide->isChecked());
    EXPECT_TRUE(Row(3).ChkCollide->isChecked());
    EXPECT_EQ(Row(2).txtName->text(), QStringLiteral("o2"));
    const QColor pink(255, 128, 128), white(255, 255, 255);
    EXPECT_EQ(Row(1).palette().color(QPalette::Window), pink);
    EXPECT_EQ(Row(2).palette().color(QPalette::Window), white);
    EXPECT_EQ(Row(3).palette().color(QPalette::Window), pink);
    // Row i stands i row heights down the container, which starts at 50.
    EXPECT_EQ(Row(2).y(), 2 * ObjectForm::kRowHeight);
    EXPECT_EQ(form.container->y(), 50);
    EXPECT_EQ(form.BtnAll->y(), 10);
    EXPECT_EQ(form.container->height(), 4 * ObjectForm::kRowHeight);
    // Filling wrote back only the objects' own values.
    EXPECT_EQ(Obj(1).name, QStringLiteral("o1"));
    EXPECT_FALSE(Obj(2).visible);
}

TEST_F(ObjectFormTest, ToggleVisInvertsEveryObjectAtOnce) {
    Objects(3, {2});
    form.fill(scene);
    form.BtnAll_Click();
    EXPECT_FALSE(Obj(1).visible);
    EXPECT_TRUE(Obj(2).visible);
    EXPECT_FALSE(Obj(3).visible);
}

TEST_F(ObjectFormTest, NamesWaitForSaveOrTheRowsVisibleClick) {
    Objects(2);
    form.fill(scene);
    Row(1).txtName->setText(QStringLiteral("rail"));
    Row(2).txtName->setText(QStringLiteral("leg"));
    Row(2).ChkCollide->setChecked(false);
    form.close();
    EXPECT_EQ(Obj(1).name, QStringLiteral("o1"));
    EXPECT_TRUE(Obj(2).Collide);

    // A click on row 1's Visible box sends its name and visibility together.
    Row(1).ChkVisible->click();
    EXPECT_EQ(Obj(1).name, QStringLiteral("rail"));
    EXPECT_FALSE(Obj(1).visible);
    EXPECT_EQ(Obj(2).name, QStringLiteral("o2"));

    form.show();
    form.BtnSave_Click();
    EXPECT_EQ(Obj(2).name, QStringLiteral("leg"));
    EXPECT_FALSE(Obj(2).Collide);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ObjectFormTest, ScrollStepAndRefillAfterObjectsWent) {
    Objects(4);
    form.fill(scene);
    EXPECT_EQ(form.VScroll1->singleStep(), 8192);
    scene->DeleteObject(4);
    scene->DeleteObject(1);
    form.fill(scene);
    ASSERT_EQ(form.rows.size(), 2u);
    EXPECT_EQ(Row(1).txtName->text(), QStringLiteral("o2"));
    EXPECT_EQ(Row(2).txtName->text(), QStringLiteral("o3"));
    // Row 1 was white and is pink again.
    EXPECT_EQ(Row(1).palette().color(QPalette::Window), QColor(255, 128, 128));
    EXPECT_EQ(form.VScroll1->singleStep(), 16384);

    // The scroll bar's end puts the last row 50 above the inner bottom edge.
    form.resize(form.width(), 60);
    form.VScroll1->setValue(32767);
    EXPECT_EQ(form.container->y() + Row(2).y(), form.height() - 50);
}

TEST_F(ObjectFormTest, ASceneWithoutObjectsShowsNoRows) {
    Objects(2);
    form.fill(scene);
    form.fill(std::make_shared<clsscene>());
    EXPECT_TRUE(form.rows.empty());
    EXPECT_EQ(form.container->height(), 0);
    form.BtnAll_Click();
    form.BtnSave_Click();
}

}  // namespace
