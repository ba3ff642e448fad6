// Display node editors against real nodes: the display node widget, the
// clip node widget, the clip node display widget and the scalars display
// widget. Edits reach the nodes in one modified event; showing a node never
// writes to it.

#include "qKSDLDisplayWidgetsTestHelpers.h"

#include "qKSDLClipNodeDisplayWidget.h"
#include "qKSDLClipNodeWidget.h"
#include "qKSDLColorTableComboBox.h"
#include "qKSDLDisplayNodeViewComboBox.h"
#include "qKSDLDisplayNodeWidget.h"
#include "qKSDLNodeComboBox.h"
#include "qKSDLRangeWidget.h"
#include "qKSDLScalarsDisplayWidget.h"

#include <ctkRangeWidget.h>
#include <ctkSliderWidget.h>
#include <ctkVTKDataSetArrayComboBox.h>
#include <ctkVTKPropertyWidget.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <vtkCallbackCommand.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkKSDLClipNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkPointData.h>
#include <vtkProperty.h>

using namespace qKSDLDisplayWidgetsTest;

namespace
{
/// A model (a cube) with a model display node and a point array "values"
/// running from 0 to 100 over the 8 points.
struct ModelScene
{
  // Fills the point array before the mesh goes to the model, then links the display node by its
  // ID. The eight values are 0, 14.29, 28.57 and so on up to 100, as i runs from 0 to 7.
  ModelScene()
  {
    Model = vtkKSDLModelNode::SafeDownCast(Scene->AddNewNodeByClass("vtkKSDLModelNode", "Cube"));
    vtkSmartPointer<vtkPolyData> cube = triangulatedCube();
    vtkNew<vtkDoubleArray> values;
    values->SetName("values");
    for (int i = 0; i < 8; ++i)
    {
      values->InsertNextValue(100. * i / 7.);
    }
    cube->GetPointData()->AddArray(values);
    Model->SetAndObservePolyData(cube);
    Display = vtkKSDLModelDisplayNode::SafeDownCast(Scene->AddNewNodeByClass("vtkKSDLModelDisplayNode"));
    Model->SetAndObserveDisplayNodeID(Display->GetID());
  }
  // The scene owns the nodes. Model and Display are borrowed pointers that stay valid while this
  // struct lives and the nodes are in the scene.
  vtkNew<vtkKSDLScene> Scene;
  vtkKSDLModelNode* Model = nullptr;
  vtkKSDLModelDisplayNode* Display = nullptr;
};

// Returns the node selectors of the rows in order, the empty row at the end included, so the size
// is the number of clipping nodes plus one. Fetch the list again after a change, as rows can be
// rebuilt.
QList<qKSDLNodeComboBox*> rowSelectors(qKSDLClipNodeWidget& widget)
{
  return widget.findChild<QFrame*>("ClipNodeFrame")->findChildren<qKSDLNodeComboBox*>();
}

// Gives one button group per row, in the order of rowSelectors(), so index 0 of both lists belongs
// to the same clipping node.
QList<QButtonGroup*> rowGroups(qKSDLClipNodeWidget& widget)
{
  return widget.findChild<QFrame*>("ClipNodeFrame")->findChildren<QButtonGroup*>("ClipButtonGroup");
}

// Finds a button by object name within one row, since the same names come back in each row. The
// row must exist, as QList::at() does not accept an index past the end; an unknown name gives
// null.
QAbstractButton* rowButton(qKSDLClipNodeWidget& widget, int row, const char* name)
{
  for (QAbstractButton* button : rowGroups(widget).at(row)->buttons())
  {
    if (button->objectName() == QLatin1String(name))
    {
      return button;
    }
  }
  return nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
class qKSDLDisplayNodeWidgetsTester : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  // Qt Test runs each private slot as a test of its own. The slots build their own scene and
  // widget, so none depends on what an earlier one left behind.
  void displayNodeWidgetWithoutNode();
  void displayNodeWidgetEditsNode();
  void displayNodeWidgetPropertyRoundTrip();
  void displayNodeWidgetShowingKeepsNode();
  void displayNodeWidgetControlVisibility();

  void clipNodeWidgetRows();
  void clipNodeWidgetStatesAndType();
  void clipNodeWidgetClearedRowKeepsChoices();

  void clipNodeDisplayWidgetModel();
  void clipNodeDisplayWidgetOtherDisplayNode();
  void clipNodeDisplayWidgetSharedMethod();

  void scalarsDisplayWidgetRanges();
  void scalarsDisplayWidgetDecimalsOfFloatData();
  void scalarsDisplayWidgetNodeLists();
  void scalarsDisplayWidgetModesAndArrays();
  void scalarsDisplayWidgetThresholds();
};

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidgetsTester::displayNodeWidgetWithoutNode()
{
  qKSDLDisplayNodeWidget widget;
  QVERIFY(!widget.isEnabled());
  QCOMPARE(widget.windowTitle(), QString("Display Properties"));
  // Setters called without a display node have to return quietly; the widget keeps no node as a
  // result.
  widget.setVisibility(false);
  widget.setSliceIntersectionThickness(3);
  QVERIFY(!widget.ksdlDisplayNode());
  // A node without display node, or a node that is not displayable.
  ModelScene models;
  // This model gets no display node, so the widget has nothing to edit although the node itself is
  // displayable.
  vtkKSDLModelNode* bare = vtkKSDLModelNode::SafeDownCast(models.Scene->AddNewNodeByClass("vtkKSDLModelNode"));
  widget.setKSDLDisplayableNode(bare);
  QVERIFY(!widget.isEnabled());
  widget.setKSDLDisplayableNode(models.Scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
  QVERIFY(!widget.isEnabled());
  // After the two refusals a proper model must still work: the widget follows the model to its
  // display node and becomes enabled.
  widget.setKSDLDisplayableNode(models.Model);
  QVERIFY(widget.isEnabled());
  QCOMPARE(widget.ksdlDisplayNode(), static_cast<vtkKSDLDisplayNode*>(models.Display));
  // The cast picks the overload for a general node. A model is not a display node, so the widget
  // drops the one it showed.
  widget.setKSDLDisplayNode(static_cast<vtkKSDLNode*>(models.Model));
  QVERIFY(!widget.ksdlDisplayNode());
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidgetsTester::displayNodeWidgetEditsNode()
{
  ModelScene models;
  vtkKSDLModelDisplayNode* display = models.Display;
  // Not selectable but selected: the check box must be disabled and still checked, which shows
  // that the two flags are read separately.
  display->SetSelectable(0);
  display->SetSelected(1);
  qKSDLDisplayNodeWidget widget;
  widget.setKSDLDisplayNode(display);
  QCheckBox* selected = widget.findChild<QCheckBox*>("SelectedCheckBox");
  QVERIFY(!selected->isEnabled());
  QVERIFY(selected->isChecked());
  QVERIFY(widget.selected());
  // No scene was set on the widget, so the view selector must have received it from the display
  // node.
  QCOMPARE(widget.findChild<qKSDLDisplayNodeViewComboBox*>("DisplayNodeViewComboBox")->ksdlScene(),
    models.Scene.GetPointer());

  QCheckBox* threeD = widget.findChild<QCheckBox*>("ThreeDVisibilityCheckBox");
  // The starting value is read instead of assumed, so the check below holds for either default.
  const int before = display->GetVisibility3D();
  {
    // The counter lives just for this block, which limits the count to the click.
    ModifiedCounter modified(display);
    threeD->click();
    QCOMPARE(modified.Count, 1);
  }
  QCOMPARE(display->GetVisibility3D(), before ? 0 : 1);
  QCOMPARE(widget.threeDVisible(), display->GetVisibility3D() != 0);
  widget.findChild<QCheckBox*>("ClippingCheckBox")->click();
  // One click giving 1 relies on clipping being off in a new display node.
  QCOMPARE(display->GetClipping(), 1);
  widget.findChild<QCheckBox*>("SliceIntersectionVisibilityCheckBox")->setChecked(!display->GetVisibility2D());
  QCOMPARE(widget.sliceIntersectionVisible(), display->GetVisibility2D() != 0);
  widget.findChild<QSpinBox*>("SliceIntersectionThicknessSpinBox")->setValue(4);
  QCOMPARE(display->GetSliceIntersectionThickness(), 4);
  widget.findChild<ctkSliderWidget*>("SliceIntersectionOpacitySlider")->setValue(0.25);
  QCOMPARE(display->GetSliceIntersectionOpacity(), 0.25);
  // Node changes refresh the controls.
  display->SetVisibility(0);
  // The node is changed directly here, without the widget, so a passing check means that the
  // widget observes it.
  QVERIFY(!widget.visibility());
  display->SetSliceIntersectionThickness(7);
  QCOMPARE(widget.sliceIntersectionThickness(), 7);
  // The opacity of 0.25 was written through the slider earlier; the refresh after the thickness
  // change must show it again and not reset it.
  QCOMPARE(widget.sliceIntersectionOpacity(), 0.25);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidgetsTester::displayNodeWidgetPropertyRoundTrip()
{
  ModelScene models;
  vtkKSDLModelDisplayNode* display = models.Display;
  // Values that differ from one another make a mix-up between properties show, such as metallic
  // read as roughness.
  display->SetColor(0.1, 0.2, 0.3);
  display->SetMetallic(0.4);
  display->SetRoughness(0.6);
  display->SetPower(12.);
  qKSDLDisplayNodeWidget widget;
  widget.setKSDLDisplayNode(display);
  // This is the property object that the controls edit. Changing it from the test stands for a
  // user's edit, as the widget listens to its modified events.
  vtkProperty* property = widget.findChild<ctkVTKPropertyWidget*>("PropertyWidget")->property();
  QVERIFY(property);
  QCOMPARE(property->GetColor()[2], 0.3);
  QCOMPARE(property->GetMetallic(), 0.4);
  QCOMPARE(property->GetRoughness(), 0.6);
  // The node's power appears as the specular power of the VTK property; the names differ, so this
  // pairing is checked in both directions.
  QCOMPARE(property->GetSpecularPower(), 12.);
  // An edit of the color reaches the node in one modified event; the
  // refresh that follows does not write it again.
  {
    ModifiedCounter modified(display);
    // vtkProperty::SetColor() sets the ambient, diffuse and specular colors in one call, yet the
    // node has to report a single change.
    property->SetColor(1., 0.5, 0.);
    QCOMPARE(modified.Count, 1);
  }
  QCOMPARE(display->GetColor()[1], 0.5);
  // Metallic and roughness edits are kept too.
  property->SetMetallic(0.9);
  // Roughness is set after metallic, so the refresh caused by the first edit must not put the old
  // roughness back or undo the 0.9.
  property->SetRoughness(0.1);
  QCOMPARE(display->GetMetallic(), 0.9);
  QCOMPARE(display->GetRoughness(), 0.1);
  property->SetSpecularPower(30.);
  QCOMPARE(display->GetPower(), 30.);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidgetsTester::displayNodeWidgetShowingKeepsNode()
{
  ModelScene models;
  vtkKSDLModelDisplayNode* display = models.Display;
  // 25 lies above the spin box's upper limit of 10, which makes the control unable to show the
  // node's value.
  display->SetSliceIntersectionThickness(25);
  qKSDLDisplayNodeWidget widget;
  {
    ModifiedCounter modified(display);
    widget.setKSDLDisplayNode(display);
    // Filling the controls changes the spin box and can emit its signal; a write at that point
    // would turn the node's 25 into 10.
    QCOMPARE(modified.Count, 0);
  }
  // The control shows its limit while the node keeps the real value; the two differ on purpose
  // until the user edits the thickness.
  QCOMPARE(widget.sliceIntersectionThickness(), 10);
  QCOMPARE(display->GetSliceIntersectionThickness(), 25);
  // An unrelated change and its refresh keep it too.
  display->SetColor(0., 1., 0.);
  QCOMPARE(display->GetSliceIntersectionThickness(), 25);
  // The user's edit writes it.
  widget.findChild<QSpinBox*>("SliceIntersectionThicknessSpinBox")->setValue(9);
  // 9 differs from the 10 on display, so the spin box emits its change signal. Setting 10 would
  // emit nothing and prove nothing.
  QCOMPARE(display->GetSliceIntersectionThickness(), 9);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidgetsTester::displayNodeWidgetControlVisibility()
{
  qKSDLDisplayNodeWidget widget;
  widget.setSliceIntersectionThicknessVisible(false);
  // isHidden() is used because the widget is never shown: isVisible() would be false for its
  // children whether or not they were hidden.
  QVERIFY(widget.findChild<QSpinBox*>("SliceIntersectionThicknessSpinBox")->isHidden());
  QLabel* thicknessLabel = widget.findChild<QLabel*>("SliceIntersectionThicknessLabel");
  // Hiding the thickness leaves its label in place, unlike the "Selected" row below, where label
  // and check box go together.
  QVERIFY(!thicknessLabel->isHidden());
  QCOMPARE(thicknessLabel->text(), QString("Slice Intersections &Thickness:"));
  widget.setSelectedVisible(false);
  QVERIFY(widget.findChild<QLabel*>("SelectedLabel")->isHidden());
  QVERIFY(widget.findChild<QCheckBox*>("SelectedCheckBox")->isHidden());
  widget.setClippingVisible(false);
  QVERIFY(widget.findChild<QCheckBox*>("ClippingCheckBox")->isHidden());
  // Clipping follows the thickness pattern: the check box goes and the label stays.
  QVERIFY(!widget.findChild<QLabel*>("ClippingLabel")->isHidden());
  widget.setSelectedVisible(true);
  QVERIFY(!widget.findChild<QLabel*>("SelectedLabel")->isHidden());
  // The label keeps its buddy while the spin box is hidden; the "&T" shortcut in its text depends
  // on that link.
  QCOMPARE(thicknessLabel->buddy(), widget.findChild<QSpinBox*>("SliceIntersectionThicknessSpinBox"));
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidgetsTester::clipNodeWidgetRows()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLClipNode* clip = vtkKSDLClipNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLClipNode"));
  vtkNew<vtkKSDLSliceNode> red;
  red->SetLayoutName("Red");
  scene->AddNode(red);
  qKSDLClipNodeWidget widget;
  widget.setKSDLScene(scene);
  // A scene alone does not enable the widget; it needs a clip node to edit.
  QVERIFY(!widget.isEnabled());
  widget.setKSDLClipNode(static_cast<vtkKSDLNode*>(clip));
  QVERIFY(widget.isEnabled());
  QCOMPARE(widget.ksdlClipNode(), clip);
  // No clipping node: one empty row with disabled buttons.
  QList<qKSDLNodeComboBox*> selectors = rowSelectors(widget);
  QCOMPARE(selectors.size(), 1);
  QVERIFY(!selectors[0]->currentNode());
  // The "NewSelector" property marks the row in which a choice adds a clipping node; a filled row
  // has it off, as checked further down.
  QVERIFY(selectors[0]->property("NewSelector").toBool());
  // The comparison covers the order of the types as well as their names.
  QCOMPARE(selectors[0]->nodeTypes(), QStringList() << "vtkKSDLSliceNode"
                                                    << "vtkKSDLMarkupsPlaneNode"
                                                    << "vtkKSDLMarkupsROINode"
                                                    << "vtkKSDLModelNode");
  for (QAbstractButton* button : rowGroups(widget)[0]->buttons())
  {
    QVERIFY(!button->isEnabled());
  }
  // Choosing a node in the empty row adds it; a new empty row follows.
  selectors[0]->setCurrentNode(red);
  QCOMPARE(clip->GetNumberOfClippingNodes(), 1);
  QCOMPARE(clip->GetNthClippingNode(0), static_cast<vtkKSDLNode*>(red.GetPointer()));
  // No event loop runs here, so deferred deletions are carried out by hand. Otherwise rows given
  // to deleteLater() would still be children of the frame and be counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  selectors = rowSelectors(widget);
  // One clipping node plus the new empty row makes two. The list was fetched again because the
  // earlier pointers may refer to deleted rows.
  QCOMPARE(selectors.size(), 2);
  QCOMPARE(selectors[0]->currentNode(), static_cast<vtkKSDLNode*>(red.GetPointer()));
  QVERIFY(!selectors[0]->property("NewSelector").toBool());
  QVERIFY(!selectors[1]->currentNode());
  // The buttons of a row work once it has a node, so row 0 is enabled and the empty row 1 is not.
  QVERIFY(rowButton(widget, 0, "NegativeRadioButton")->isEnabled());
  QVERIFY(!rowButton(widget, 1, "NegativeRadioButton")->isEnabled());
  // The group carries the node's ID and its buttons carry the row index; together they tie a click
  // to a clipping node.
  QCOMPARE(rowGroups(widget)[0]->property("ID").toString(), QString(red->GetID()));
  QCOMPARE(rowButton(widget, 0, "NegativeRadioButton")->property("Index").toInt(), 0);
  QCOMPARE(rowButton(widget, 0, "NegativeRadioButton")->text(), QString("Negative"));

  // A modified event with the list unchanged keeps the rows.
  qKSDLNodeComboBox* kept = selectors[0];
  // Changing the clip type raises a modified event without touching the list of clipping nodes.
  clip->SetClipType(vtkKSDLClipNode::ClipIntersection);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Comparing the pointers proves that the row is the same object. An equal-looking new row would
  // fail, since a rebuild would pull the selector away from a user who is working in it.
  QCOMPARE(rowSelectors(widget)[0], kept);

  // Setting a row's selector to none removes that clipping node.
  kept->setCurrentNode(nullptr);
  QCOMPARE(clip->GetNumberOfClippingNodes(), 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // With the last clipping node gone, the empty row is the one that remains.
  QCOMPARE(rowSelectors(widget).size(), 1);

  // A node of another type counts as no clip node: the widget is disabled and asking for a state
  // gives 0.
  widget.setKSDLClipNode(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
  QVERIFY(!widget.isEnabled());
  QCOMPARE(widget.clipState(red.GetPointer()), 0);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidgetsTester::clipNodeWidgetStatesAndType()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLClipNode* clip = vtkKSDLClipNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLClipNode"));
  vtkNew<vtkKSDLSliceNode> red;
  red->SetLayoutName("Red");
  scene->AddNode(red);
  // The state and the type are set before the widget sees the node, so the checks below test what
  // is read from it.
  clip->AddAndObserveClippingNodeID(red->GetID(), vtkKSDLClipNode::ClipPositiveSpace);
  clip->SetClipType(vtkKSDLClipNode::ClipUnion);
  qKSDLClipNodeWidget widget;
  widget.setKSDLScene(scene);
  {
    ModifiedCounter modified(clip);
    widget.setKSDLClipNode(clip);
    // Checking the radio buttons to match the node must not be taken for a user's choice and
    // written back.
    QCOMPARE(modified.Count, 0);
  }
  QVERIFY(widget.findChild<QRadioButton*>("UnionRadioButton")->isChecked());
  // The widget reports the type as a number: 1 for union here and 0 for intersection after the
  // click below.
  QCOMPARE(widget.clipType(), 1);
  QVERIFY(rowButton(widget, 0, "PositiveRadioButton")->isChecked());
  {
    ModifiedCounter modified(clip);
    rowButton(widget, 0, "NegativeRadioButton")->click();
    // Two buttons of the group toggle on this click, Positive off and Negative on, but the node
    // must change once.
    QCOMPARE(modified.Count, 1);
  }
  QCOMPARE(clip->GetClippingNodeState(red->GetID()), int(vtkKSDLClipNode::ClipNegativeSpace));
  // The widget gives the state as a number too, with 2 for the negative side.
  QCOMPARE(widget.clipState(red->GetID()), 2);
  widget.findChild<QRadioButton*>("IntersectionRadioButton")->click();
  QCOMPARE(clip->GetClipType(), int(vtkKSDLClipNode::ClipIntersection));
  QCOMPARE(widget.clipType(), 0);
  // Node changes check the buttons.
  clip->SetClippingNodeState(red->GetID(), vtkKSDLClipNode::ClipOff);
  // The node was set directly, so the check mark got here through the widget's refresh.
  QVERIFY(rowButton(widget, 0, "OffRadioButton")->isChecked());
  // This setter takes the node where the calls above passed an ID; both have to address the same
  // row.
  widget.setClipState(red.GetPointer(), vtkKSDLClipNode::ClipPositiveSpace);
  QVERIFY(rowButton(widget, 0, "PositiveRadioButton")->isChecked());
  widget.setClipType(1);
  QVERIFY(widget.findChild<QRadioButton*>("UnionRadioButton")->isChecked());
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidgetsTester::clipNodeWidgetClearedRowKeepsChoices()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLClipNode* clip = vtkKSDLClipNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLClipNode"));
  vtkNew<vtkKSDLSliceNode> red, yellow, green;
  red->SetLayoutName("Red");
  yellow->SetLayoutName("Yellow");
  green->SetLayoutName("Green");
  scene->AddNode(red);
  scene->AddNode(yellow);
  scene->AddNode(green);
  // Three different states are used, so a state that slips to the neighboring row is noticed.
  clip->AddAndObserveClippingNodeID(red->GetID(), vtkKSDLClipNode::ClipPositiveSpace);
  clip->AddAndObserveClippingNodeID(yellow->GetID(), vtkKSDLClipNode::ClipNegativeSpace);
  clip->AddAndObserveClippingNodeID(green->GetID(), vtkKSDLClipNode::ClipOff);
  qKSDLClipNodeWidget widget;
  widget.setKSDLScene(scene);
  widget.setKSDLClipNode(clip);
  // Three clipping nodes and the empty row make four.
  QCOMPARE(rowSelectors(widget).size(), 4);
  // Clearing the first row: the other nodes keep their own choices.
  rowSelectors(widget)[0]->setCurrentNode(nullptr);
  // Red is gone and yellow moves from index 1 to index 0.
  QCOMPARE(clip->GetNumberOfClippingNodes(), 2);
  QCOMPARE(clip->GetNthClippingNode(0), static_cast<vtkKSDLNode*>(yellow.GetPointer()));
  // If states were kept by row index, yellow would now take over red's positive state. It must
  // stay negative, and green must stay off.
  QCOMPARE(clip->GetClippingNodeState(yellow->GetID()), int(vtkKSDLClipNode::ClipNegativeSpace));
  QCOMPARE(clip->GetClippingNodeState(green->GetID()), int(vtkKSDLClipNode::ClipOff));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(rowSelectors(widget).size(), 3);
  // The rebuilt rows have to agree with the node: row 0 is now yellow and row 1 is green.
  QVERIFY(rowButton(widget, 0, "NegativeRadioButton")->isChecked());
  QVERIFY(rowButton(widget, 1, "OffRadioButton")->isChecked());
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidgetsTester::clipNodeDisplayWidgetModel()
{
  ModelScene models;
  vtkKSDLModelDisplayNode* display = models.Display;
  // Clipping is on although no clip node is set, a state in which the check box must show the flag
  // without offering it for editing.
  display->SetClipping(1);
  display->SetClippingCapSurface(false);
  display->SetClippingCapOpacity(0.3);
  qKSDLClipNodeDisplayWidget widget;
  QVERIFY(!widget.isEnabled());
  widget.setKSDLDisplayNode(static_cast<vtkKSDLNode*>(display));
  QVERIFY(widget.isEnabled());
  // No clip node: every check box disabled, the clipping box shows the flag.
  QCheckBox* clipping = widget.findChild<QCheckBox*>("checkBox_Clipping");
  QVERIFY(!clipping->isEnabled());
  QVERIFY(clipping->isChecked());
  QVERIFY(!widget.findChild<QCheckBox*>("checkBox_ClippingCapping")->isEnabled());
  QVERIFY(!widget.findChild<QCheckBox*>("checkBox_ClippingOutline")->isEnabled());
  QVERIFY(!widget.findChild<QCheckBox*>("checkBox_ClippingKeepWholeCells")->isEnabled());
  ctkSliderWidget* opacity = widget.findChild<ctkSliderWidget*>("sliderWidget_ClippingCapOpacity");
  QVERIFY(!opacity->isEnabled());
  // A disabled slider still shows the node's opacity.
  QCOMPARE(opacity->value(), 0.3);

  vtkKSDLClipNode* clip = vtkKSDLClipNode::SafeDownCast(models.Scene->AddNewNodeByClass("vtkKSDLClipNode"));
  // The clip node is assigned on the display node, not through the widget, so the controls below
  // become enabled by a refresh.
  display->SetAndObserveClipNodeID(clip->GetID());
  QVERIFY(clipping->isEnabled());
  QCheckBox* capping = widget.findChild<QCheckBox*>("checkBox_ClippingCapping");
  QVERIFY(capping->isEnabled());
  capping->click();
  QVERIFY(display->GetClippingCapSurface());
  // Capping was off at the start, so this one click turns it on; the opacity slider becomes usable
  // with it.
  QVERIFY(opacity->isEnabled());
  {
    ModifiedCounter modified(display);
    opacity->setValue(0.7);
    QCOMPARE(modified.Count, 1);
    // The second edit comes after the refresh caused by the first. The count must go from 1 to 2,
    // so that refresh neither wrote to the node nor blocked the next edit.
    opacity->setValue(0.8);
    QCOMPARE(modified.Count, 2);
  }
  QCOMPARE(display->GetClippingCapOpacity(), 0.8);
  widget.findChild<QCheckBox*>("checkBox_ClippingOutline")->click();
  QVERIFY(display->GetClippingOutline());
  widget.findChild<QCheckBox*>("checkBox_ClippingKeepWholeCells")->click();
  // This box writes to the clip node, while capping, outline and clipping are flags of the display
  // node.
  QCOMPARE(clip->GetClippingMethod(), int(vtkKSDLClipNode::WholeCells));
  clipping->click();
  QCOMPARE(display->GetClipping(), 0);
  // Switching clipping off must leave the method chosen above alone.
  QCOMPARE(clip->GetClippingMethod(), int(vtkKSDLClipNode::WholeCells));
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidgetsTester::clipNodeDisplayWidgetOtherDisplayNode()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLClipNode* clip = vtkKSDLClipNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLClipNode"));
  // A method that differs from both values the check box can write is chosen, so an unwanted write
  // would show.
  clip->SetClippingMethod(vtkKSDLClipNode::WholeCellsWithBoundary);
  vtkKSDLDisplayNode* display =
    vtkKSDLDisplayNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLScalarVolumeDisplayNode"));
  display->SetAndObserveClipNodeID(clip->GetID());
  qKSDLClipNodeDisplayWidget widget;
  widget.setKSDLDisplayNode(display);
  // A volume display node has no model surface options, so their controls are hidden even though a
  // clip node is set.
  QVERIFY(widget.findChild<QCheckBox*>("checkBox_ClippingCapping")->isHidden());
  QVERIFY(widget.findChild<ctkSliderWidget*>("sliderWidget_ClippingCapOpacity")->isHidden());
  QVERIFY(widget.findChild<QCheckBox*>("checkBox_ClippingOutline")->isHidden());
  QVERIFY(widget.findChild<QCheckBox*>("checkBox_ClippingKeepWholeCells")->isHidden());
  // The labels of the hidden controls stay, which is the expected layout and not an oversight in
  // the check.
  QVERIFY(!widget.findChild<QLabel*>("label_ClippingCapping")->isHidden());
  QVERIFY(!widget.findChild<QLabel*>("label")->isHidden());
  // Toggling "Clipping:" writes only the display node's flag: the method of
  // the clip node, which other display nodes share, stays.
  widget.findChild<QCheckBox*>("checkBox_Clipping")->click();
  // The flag is off in a new display node, so one click gives 1.
  QCOMPARE(display->GetClipping(), 1);
  QCOMPARE(clip->GetClippingMethod(), int(vtkKSDLClipNode::WholeCellsWithBoundary));
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidgetsTester::clipNodeDisplayWidgetSharedMethod()
{
  ModelScene models;
  vtkKSDLClipNode* clip = vtkKSDLClipNode::SafeDownCast(models.Scene->AddNewNodeByClass("vtkKSDLClipNode"));
  clip->SetClippingMethod(vtkKSDLClipNode::WholeCellsWithBoundary);
  models.Display->SetAndObserveClipNodeID(clip->GetID());
  qKSDLClipNodeDisplayWidget widget;
  {
    ModifiedCounter modified(clip);
    widget.setKSDLDisplayNode(models.Display);
    // Here the counter watches the clip node, not the display node: showing a display node must
    // not change the method it shares.
    QCOMPARE(modified.Count, 0);
  }
  QCheckBox* wholeCells = widget.findChild<QCheckBox*>("checkBox_ClippingKeepWholeCells");
  // The method with boundary has no state of its own in the widget, so the box is shown unchecked.
  QVERIFY(!wholeCells->isChecked());
  // Another edit keeps the method the widget cannot show.
  widget.findChild<QCheckBox*>("checkBox_ClippingOutline")->click();
  // A careless write of all controls would read the unchecked box as a straight cut and lose the
  // method.
  QCOMPARE(clip->GetClippingMethod(), int(vtkKSDLClipNode::WholeCellsWithBoundary));
  // The user's choice of whole cells writes it.
  wholeCells->click();
  QCOMPARE(clip->GetClippingMethod(), int(vtkKSDLClipNode::WholeCells));
  wholeCells->click();
  // Unchecking gives the straight method. The earlier method with boundary does not come back,
  // since the user has made a choice by now.
  QCOMPARE(clip->GetClippingMethod(), int(vtkKSDLClipNode::Straight));
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidgetsTester::scalarsDisplayWidgetRanges()
{
  ModelScene models;
  vtkKSDLModelDisplayNode* display = models.Display;
  // The second argument 0 stands for point data, where ModelScene put the array.
  display->SetActiveScalar("values", 0);
  display->SetScalarRangeFlag(vtkKSDLDisplayNode::UseManualScalarRange);
  display->SetScalarRange(10., 50.);
  qKSDLScalarsDisplayWidget widget;
  QVERIFY(!widget.isEnabled());
  widget.setKSDLScene(models.Scene);
  {
    ModifiedCounter modified(display);
    widget.setKSDLDisplayNode(display);
    // The limits, step and values of the range control are all set while the node is shown, and
    // none of these changes may come back as an edit.
    QCOMPARE(modified.Count, 0);
  }
  QVERIFY(widget.isEnabled());
  qKSDLRangeWidget* displayed = widget.findChild<qKSDLRangeWidget*>("DisplayedScalarRangeWidget");
  // The data run from 0 to 100 and the control from -20 to 120, that is 20 further at both ends,
  // so the displayed range can go past the data.
  QCOMPARE(displayed->minimum(), -20.);
  QCOMPARE(displayed->maximum(), 120.);
  // The handles show the node's manual range of 10 to 50, not the range of the data.
  QCOMPARE(displayed->minimumValue(), 10.);
  QCOMPARE(displayed->maximumValue(), 50.);
  QCOMPARE(displayed->singleStep(), 1.);
  QVERIFY(displayed->isEnabled());
  QCOMPARE(widget.minimumValue(), 10.);
  QCOMPARE(widget.activeScalarName(), QString("values"));
  // An edit of the displayed range writes the node.
  displayed->setValues(5., 60.);
  QCOMPARE(display->GetScalarRange()[0], 5.);
  QCOMPARE(display->GetScalarRange()[1], 60.);
  widget.setMaximumValue(70.);
  // Only the upper end was set, from 60 to 70, through the widget's own setter.
  QCOMPARE(display->GetScalarRange()[1], 70.);
  // A displayed range beyond the extended one widens the control and
  // stays as the node has it.
  display->SetScalarRange(-500., 50.);
  // The limit has to move from -20 to -500 along with the value. A control that kept its limit
  // would clamp the handle and could write -20 to the node.
  QCOMPARE(displayed->minimum(), -500.);
  QCOMPARE(display->GetScalarRange()[0], -500.);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidgetsTester::scalarsDisplayWidgetDecimalsOfFloatData()
{
  // Float values (an elevation of a surface read from a file) reach the
  // widget as doubles with every digit used: the decimals shown follow the
  // step of the range, not those digits, and the panel keeps its width.
  ModelScene models;
  vtkNew<vtkFloatArray> elevation;
  elevation->SetName("elevation");
  for (int i = 0; i < 8; ++i)
  {
    // The values run from about 0.119 to 0.800, a width of about 0.68, and as floats turned into
    // doubles they have long decimal tails.
    elevation->InsertNextValue(0.1191830f + 0.0972316f * static_cast<float>(i));
  }
  models.Model->GetPolyData()->GetPointData()->AddArray(elevation);
  vtkKSDLModelDisplayNode* display = models.Display;
  display->SetActiveScalar("elevation", 0);
  // The displayed range is taken from the data, so the long tails reach the range control.
  display->SetScalarRangeFlag(vtkKSDLDisplayNode::UseDataScalarRange);
  qKSDLScalarsDisplayWidget widget;
  widget.setKSDLScene(models.Scene);
  widget.setKSDLDisplayNode(display);
  qKSDLRangeWidget* displayed = widget.findChild<qKSDLRangeWidget*>("DisplayedScalarRangeWidget");
  QVERIFY(displayed);
  double range[2];
  elevation->GetRange(range, 0);
  // Makes sure that the array is not flat, as the step checked below is derived from a range with
  // a width.
  QVERIFY(range[1] > range[0]);
  QCOMPARE(displayed->singleStep(), 0.01);
  // A step of 0.01 needs two decimals, whatever digits the ends of the range have.
  QCOMPARE(displayed->decimals(), 2);
  ctkRangeWidget* threshold = widget.findChild<ctkRangeWidget*>("ThresholdRangeWidget");
  // The threshold control must use the same number of decimals as the displayed range.
  QCOMPARE(threshold->decimals(), 2);

  // Values written with few digits still show all of them.
  display->SetActiveScalar("values", 0);
  // The "values" array runs from 0 to 100 with a step of 1, so no decimals are needed. Switching
  // arrays has to lower the count from 2 again.
  QCOMPARE(displayed->decimals(), 0);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidgetsTester::scalarsDisplayWidgetNodeLists()
{
  ModelScene models;
  vtkKSDLModelDisplayNode* second =
    vtkKSDLModelDisplayNode::SafeDownCast(models.Scene->AddNewNodeByClass("vtkKSDLModelDisplayNode"));
  qKSDLScalarsDisplayWidget widget;
  QSignalSpy changed(&widget, SIGNAL(displayNodeChanged()));
  // The null entry is dropped, which leaves a list with one node; the first node of the list is
  // the one the widget shows.
  widget.setKSDLDisplayNodes(QList<vtkKSDLDisplayNode*>() << nullptr << models.Display);
  QCOMPARE(widget.ksdlDisplayNodes(), QList<vtkKSDLDisplayNode*>() << models.Display);
  QCOMPARE(widget.ksdlDisplayNode(), static_cast<vtkKSDLDisplayNode*>(models.Display));
  QCOMPARE(changed.count(), 1);
  widget.setKSDLDisplayNodes(QList<vtkKSDLDisplayNode*>() << models.Display);
  // The list equals the one kept after the null was dropped, so nothing changed and no signal is
  // sent.
  QCOMPARE(changed.count(), 1);
  widget.setKSDLDisplayNodes(QList<vtkKSDLDisplayNode*>() << models.Display << second);
  QCOMPARE(changed.count(), 2);
  widget.setScalarsVisibility(true);
  QCOMPARE(models.Display->GetScalarVisibility(), 1);
  QCOMPARE(second->GetScalarVisibility(), 1);
  // Both nodes were written, but the signal came once, from 2 to 3, because the widget observes
  // the first node alone.
  QCOMPARE(changed.count(), 3);
  // Only the first node is followed.
  second->SetScalarVisibility(0);
  QCOMPARE(changed.count(), 3);
  models.Display->SetScalarVisibility(0);
  // The same change that passed unnoticed on the second node counts on the first one, from 3 to 4.
  QCOMPARE(changed.count(), 4);
  QVERIFY(!widget.scalarsVisibility());
  // The expected warning must be announced before the call that prints it. The test also fails if
  // the warning does not come, so the text has to match exactly.
  QTest::ignoreMessage(QtWarningMsg, "void qKSDLScalarsDisplayWidget::setMinimumValue(double) : Multi-selection "
                                     "not supported for this property");
  widget.setMinimumValue(1.);
  // The warning does not stop the edit: the minimum reaches the second node as well.
  QCOMPARE(second->GetScalarRange()[0], 1.);
  widget.setKSDLDisplayNode(static_cast<vtkKSDLNode*>(models.Model));
  // A model is not a display node, so the list becomes empty and the widget is disabled.
  QVERIFY(widget.ksdlDisplayNodes().isEmpty());
  QVERIFY(!widget.isEnabled());
  // Four signals were counted before; the minimum edit and the emptied list account for the other
  // two.
  QCOMPARE(changed.count(), 6);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidgetsTester::scalarsDisplayWidgetModesAndArrays()
{
  ModelScene models;
  vtkKSDLModelDisplayNode* display = models.Display;
  qKSDLScalarsDisplayWidget widget;
  widget.setKSDLScene(models.Scene);
  widget.setKSDLDisplayNode(display);
  // Without an active array: step 1, decimals 0, threshold range -1..1.
  ctkRangeWidget* threshold = widget.findChild<ctkRangeWidget*>("ThresholdRangeWidget");
  QCOMPARE(threshold->minimum(), -1.);
  QCOMPARE(threshold->maximum(), 1.);
  QCOMPARE(threshold->decimals(), 0);
  // The signature is matched as text, so the type has to be written just as the widget declares
  // it; otherwise the spy records nothing.
  QSignalSpy modeChanged(&widget, SIGNAL(scalarRangeModeValueChanged(vtkKSDLDisplayNode::ScalarRangeFlagType)));
  QComboBox* modes = widget.findChild<QComboBox*>("DisplayedScalarRangeModeComboBox");
  QCOMPARE(modes->count(), 5);
  QCOMPARE(modes->itemText(4), QString("Direct color mapping"));
  // Index 4 is the last of the five modes, the direct mapping.
  modes->setCurrentIndex(4);
  QCOMPARE(display->GetScalarRangeFlag(), int(vtkKSDLDisplayNode::UseDirectMapping));
  QCOMPARE(modeChanged.count(), 1);
  // With direct mapping the values are used as colors themselves, so neither a color table nor a
  // displayed range applies.
  QVERIFY(!widget.findChild<qKSDLColorTableComboBox*>("ScalarsColorNodeComboBox")->isEnabled());
  QVERIFY(!widget.findChild<qKSDLRangeWidget*>("DisplayedScalarRangeWidget")->isEnabled());
  widget.setScalarRangeMode(vtkKSDLDisplayNode::UseDirectMapping);
  // Setting the mode that is already active sends no second signal.
  QCOMPARE(modeChanged.count(), 1);
  // This overload takes a plain number; 0 is the manual range, as the check of scalarRangeMode()
  // shows. Both controls become usable again.
  widget.setScalarRangeMode(0);
  QVERIFY(widget.findChild<qKSDLRangeWidget*>("DisplayedScalarRangeWidget")->isEnabled());
  QVERIFY(widget.findChild<qKSDLColorTableComboBox*>("ScalarsColorNodeComboBox")->isEnabled());
  QCOMPARE(widget.scalarRangeMode(), vtkKSDLDisplayNode::UseManualScalarRange);
  // Reading the mode through the Qt property system works just when the enum type is known to it,
  // which a direct call would not test.
  QCOMPARE(widget.property("scalarRangeMode").value<vtkKSDLDisplayNode::ScalarRangeFlagType>(),
    vtkKSDLDisplayNode::UseManualScalarRange);

  // Choosing an array for a node without color node also gives it the
  // default color table; an empty name gives none.
  ctkVTKDataSetArrayComboBox* arrays = widget.findChild<ctkVTKDataSetArrayComboBox*>("ActiveScalarComboBox");
  QCOMPARE(arrays->dataSet(), static_cast<vtkDataSet*>(models.Model->GetPolyData()));
  // States the starting point: without a color node, the default table found below must come from
  // the choice of the array.
  QVERIFY(!display->GetColorNodeID());
  arrays->setCurrentArray("values");
  // Selecting an array from code is not a user's activation, so the slot is called by name to play
  // that part.
  QMetaObject::invokeMethod(&widget, "onCurrentArrayActivated");
  QCOMPARE(QString(display->GetActiveScalarName()), QString("values"));
  QCOMPARE(display->GetActiveAttributeLocation(), 0);
  QCOMPARE(QString(display->GetColorNodeID()), QString("vtkKSDLColorTableNodeFileViridis.txt"));
  // The color node is removed again, so the next call would reveal a default table given for an
  // empty name.
  display->SetAndObserveColorNodeID(nullptr);
  widget.setActiveScalarName(QString());
  QVERIFY(!display->GetColorNodeID());
  // An empty name clears the active scalar, and the node then returns null rather than an empty
  // string.
  QVERIFY(!display->GetActiveScalarName());
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidgetsTester::scalarsDisplayWidgetThresholds()
{
  ModelScene models;
  vtkKSDLModelDisplayNode* first = models.Display;
  vtkKSDLModelDisplayNode* second =
    vtkKSDLModelDisplayNode::SafeDownCast(models.Scene->AddNewNodeByClass("vtkKSDLModelDisplayNode"));
  // The nodes start with different ranges, so the edit below matches the first one and changes the
  // second.
  first->SetThresholdRange(2., 8.);
  second->SetThresholdRange(0., 1.);
  qKSDLScalarsDisplayWidget widget;
  widget.setKSDLDisplayNodes(QList<vtkKSDLDisplayNode*>() << first << second);
  QCheckBox* enabled = widget.findChild<QCheckBox*>("ThresholdCheckBox");
  QVERIFY(enabled->isEnabled());
  // Having a threshold range does not switch the threshold on; the range and the flag are
  // separate.
  QVERIFY(!enabled->isChecked());
  enabled->click();
  QVERIFY(first->GetThresholdEnabled());
  // One click writes the flag to both nodes of the list, not just to the first one shown.
  QVERIFY(second->GetThresholdEnabled());
  QVERIFY(widget.findChild<ctkRangeWidget*>("ThresholdRangeWidget")->isEnabled());
  {
    ModifiedCounter modifiedFirst(first);
    ModifiedCounter modifiedSecond(second);
    widget.setThresholdRange(2., 8.);
    // The first node already has 2 to 8, so it must not report a change at all.
    QCOMPARE(modifiedFirst.Count, 0);
    // Both ends move on the second node, from 0 to 2 and from 1 to 8, yet it reports one change.
    QCOMPARE(modifiedSecond.Count, 1);
  }
  QCOMPARE(second->GetThresholdMin(), 2.);
  QCOMPARE(second->GetThresholdMax(), 8.);
  // A display node that is not a model's hides the threshold row.
  vtkKSDLDisplayNode* volumeDisplay =
    vtkKSDLDisplayNode::SafeDownCast(models.Scene->AddNewNodeByClass("vtkKSDLScalarVolumeDisplayNode"));
  // Replaces the list of two model display nodes with a single volume display node.
  widget.setKSDLDisplayNode(volumeDisplay);
  QVERIFY(enabled->isHidden());
  QVERIFY(widget.findChild<QLabel*>("ThresholdLabel")->isHidden());
  QVERIFY(!enabled->isEnabled());
  // The threshold was on for the models. The hidden box must not carry that state over to a node
  // without a threshold.
  QVERIFY(!enabled->isChecked());
  QVERIFY(!widget.findChild<ctkRangeWidget*>("ThresholdRangeWidget")->isEnabled());
}

//-----------------------------------------------------------------------------
int runDisplayNodeWidgetsTest(int argc, char** argv)
{
  qKSDLDisplayNodeWidgetsTester test;
  // Runs the slots above with the given command line and returns the number of failed tests, with
  // 0 for success.
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLDisplayNodeWidgetsTest.moc"
