#include <string>
#include <vector>

#include "UITestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/WidgetCollider.h"

namespace {

// A carousel as the garage builds it: a clipping panel 300 wide at (320, 180), a grid of five
// 100-pixel entries under it, centred on the first.
class ScrollListTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        SceneObject* view = SceneObject::Create("Carousel");
        view->transform().SetPosition({320, 180, 0});
        auto* panel = view->AddComponent<Panel>();
        panel->clipping = Panel::Clipping::Clip;
        panel->clipSize = {300, 100};
        list = view->AddComponent<ScrollList>();
        SceneObject* gridObject = SceneObject::Create("Grid", &view->transform());
        grid = gridObject->AddComponent<Grid>();
        grid->cellWidth = 100;
        for (int i = 0; i < 5; ++i) {
            Sprite* s = MakeSprite("entry" + std::to_string(i), 0, 0, 90, 60, &gridObject->transform());
            s->sceneObject().AddComponent<WidgetCollider>();
            entries.push_back(&s->sceneObject());
        }
        grid->Reposition();
        list->onCenterFinished.Add(
            [this](SceneObject* centred) { reports.push_back(centred ? centred->name : "none"); });
    }
    // Where an entry is, relative to the view's centre.
    float Offset(int i) const { return entries[static_cast<std::size_t>(i)]->transform().position().x - 320; }

    ScrollList* list = nullptr;
    Grid* grid = nullptr;
    std::vector<SceneObject*> entries;
    std::vector<std::string> reports;
};

TEST_F(ScrollListTest, GridLaysEntriesOutInCells) {
    EXPECT_EQ(entries[3]->transform().localPosition(), Vector3(300, 0, 0));
    grid->arrangement = Grid::Arrangement::Vertical;
    grid->cellHeight = 30;
    grid->maxPerLine = 2;
    entries[1]->SetActive(false);  // takes no cell
    grid->Reposition();
    EXPECT_EQ(entries[0]->transform().localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(entries[2]->transform().localPosition(), Vector3(0, -30, 0));
    EXPECT_EQ(entries[3]->transform().localPosition(), Vector3(100, 0, 0));
    EXPECT_EQ(entries[4]->transform().localPosition(), Vector3(100, -30, 0));
}

TEST_F(ScrollListTest, CenterOnSpringsThereAndReports) {
    list->CenterOn(&entries[2]->transform());
    EXPECT_EQ(list->centeredObject(), entries[2]);
    EXPECT_TRUE(reports.empty());  // reported once it rests
    Frames(10);
    EXPECT_TRUE(list->isSpringing());
    EXPECT_TRUE(reports.empty());
    Frames(120);
    EXPECT_FALSE(list->isSpringing());
    EXPECT_EQ(Offset(2), 0.0f);
    EXPECT_EQ(reports, (std::vector<std::string>{"entry2"}));
}

TEST_F(ScrollListTest, DragAndReleaseSettlesOnTheNearestEntry) {
    list->CenterOn(&entries[0]->transform());
    Frames(120);
    reports.clear();
    struct Case {
        float drag;
        const char* settles;
    };
    // Each drag starts from the entry centred by the one before; the content moves with the
    // finger, and the entry that ends nearest to the centre is sprung there.
    const Case cases[] = {
        {-140, "entry1"},   // entry1 ends 40 left of the centre, entry2 60 right
        {-160, "entry3"},   // entry3 ends 40 right, entry2 60 left
        {+60, "entry2"},    // entry2 ends 40 left, entry3 60 right
        {+1000, "entry0"},  // far past the first entry: back to it
    };
    std::string centred = "entry0";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drag);
        reports.clear();
        // Drag on an entry: the drag reaches the list above it.
        SceneObject* start = entries[static_cast<std::size_t>(centred.back() - '0')];
        ASSERT_TRUE(UIScript::Drag(*start, {c.drag, 0}, 5));
        Play();
        Frames(120);
        EXPECT_EQ(reports, (std::vector<std::string>{c.settles}));
        EXPECT_EQ(list->centeredObject()->name, c.settles);
        EXPECT_NEAR(Offset(c.settles[5] - '0'), 0.0f, 1e-3f);
        centred = c.settles;
    }
}

TEST_F(ScrollListTest, ScriptedDragReachesTheEntryAndClicksStillWork) {
    list->CenterOn(&entries[0]->transform());
    Frames(120);
    reports.clear();
    ASSERT_TRUE(UIScript::DragListTo(*list, *entries[3]));
    Play();
    Frames(60);
    EXPECT_EQ(reports, (std::vector<std::string>{"entry3"}));
    // A neighbour just off the centre is reached too (the drag overshoots the threshold).
    reports.clear();
    list->settleDistance = 0.5f;
    entries[4]->transform().SetLocalPosition(entries[4]->transform().localPosition() + Vector3(-97, 0, 0));
    ASSERT_TRUE(UIScript::DragListTo(*list, *entries[4]));
    Play();
    Frames(60);
    EXPECT_EQ(reports, (std::vector<std::string>{"entry4"}));

    // A tap on an entry is a click, not a drag.
    auto* button = entries[4]->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    reports.clear();
    UIScript::Tap(*entries[4]);
    Play();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ScrollListTest, EmptyListCentresNothing) {
    for (SceneObject* e : entries) SceneObject::DestroyImmediate(e);
    list->Recenter();
    Frames(30);
    EXPECT_EQ(list->centeredObject(), nullptr);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(list->NearestEntry(), nullptr);
}

}  // namespace
