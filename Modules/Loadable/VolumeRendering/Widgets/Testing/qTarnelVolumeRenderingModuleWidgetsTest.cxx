// The volume rendering widgets: the GPU memory selector's conversions (with
// a faked graphics card), the rendering method panels writing into the views
// that show the volume, the icon popup's rows, the preset selector's icons,
// the preset row's shift slider and preset copying, and the volume property
// node editor's component mode.

#include <qKSDLVolumePropertyNodeWidget.h>
#include <qTarnelCPURayCastVolumeRenderingPropertiesWidget.h>
#include <qTarnelGPUMemoryComboBox.h>
#include <qTarnelGPURayCastVolumeRenderingPropertiesWidget.h>
#include <qTarnelIconComboBox.h>
#include <qTarnelMultiVolumeRenderingPropertiesWidget.h>
#include <qTarnelPresetComboBox.h>
#include <qTarnelVolumeRenderingPresetComboBox.h>

#include <vtkKSDLCPURayCastVolumeRenderingDisplayNode.h>
#include <vtkKSDLGPURayCastVolumeRenderingDisplayNode.h>
#include <vtkKSDLMultiVolumeRenderingDisplayNode.h>
#include <vtkKSDLVolumePropertyNode.h>

#include <ctkDoubleSlider.h>

#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLViewNode.h>

#include <vtkCallbackCommand.h>
#include <vtkColorTransferFunction.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPointData.h>
#include <vtkVolumeProperty.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItem>
#include <QTest>

#include <qKSDLSceneModel.h>

// Checks the volume rendering widgets by driving their setters and named child controls, then
// reading back the widget state, the scene nodes and the emitted signals. Qt Test runs each
// private slot as a test; a slot ending in _data fills a table, and its namesake runs once for
// each row. The tests build their own widgets and nodes, so they pass nothing to each other except
// the fake graphics card: a global number and a static probe, which cleanup() takes out again. The
// helpers below supply the two-view scene, the two-point presets and the lookup of child controls.
class qTarnelVolumeRenderingModuleWidgetsTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void cleanup();
  void memoryItems();
  void memoryFromText_data();
  void memoryFromText();
  void memoryShown_data();
  void memoryShown();
  void memoryOfDetectedCard();
  void memoryDefaultRestored();
  void techniqueItems();
  void techniqueWrittenToShowingViews();
  void techniqueNotListed();
  void otherMethodChangesNothing();
  void iconPopupRows_data();
  void iconPopupRows();
  void presetIcons();
  void presetIconsToggleKeepsSelection();
  void presetSliderRange();
  void presetOffsets();
  void applyPreset();
  void propertyEditorComponents();
  void propertyEditorIndependentMode();
  void propertyEditorFollowsNode();
};

namespace
{
// The amount reported by FakeCard(). Set it before building a box, because the selector picks its
// initial entry from the detected amount during construction. It keeps its last value between
// tests, which has no effect while the probe is not installed.
int FakeCardMB = 0;
// The probe is handed over as a plain function address and takes no argument, so the number to
// report has to come from a global.
int FakeCard()
{
  return FakeCardMB;
}

// Searches the whole widget tree for a child with both this object name and this type. A renamed
// control, or one of another class, therefore gives null, and the warning puts the missing name in
// the test log.
template <class T>
T* child(QWidget* widget, const char* name)
{
  T* found = widget->findChild<T*>(name);
  if (!found)
  {
    qWarning() << "no child" << name;
  }
  return found;
}

/// A scene with two 3D views and a volume shown (with \a T) in the first one only.
template <class T>
struct ViewsSetup
{
  vtkNew<vtkKSDLScene> Scene;
  vtkNew<vtkKSDLViewNode> Shown;
  vtkNew<vtkKSDLViewNode> Other;
  vtkNew<vtkKSDLScalarVolumeNode> Volume;
  vtkNew<T> Display;
  ViewsSetup()
  {
    // The nodes enter the scene before any reference is made, because the volume, display node and
    // view are linked through their node IDs rather than by pointer.
    this->Scene->AddNode(this->Shown);
    this->Scene->AddNode(this->Other);
    this->Scene->AddNode(this->Volume);
    this->Scene->AddNode(this->Display);
    this->Volume->AddAndObserveDisplayNodeID(this->Display->GetID());
    // Listing one view restricts the display to it, which makes Other the control: a panel that
    // wrote into every view would be caught there. An empty list means shown in all views, which
    // techniqueWrittenToShowingViews() uses later.
    this->Display->AddViewNodeID(this->Shown->GetID());
  }
};

// Builds a linear ramp with two points: opacity goes from 0 to 1 and colour from black to orange.
// For 200 and 1500 the opacity is 0 at 200, 0.5 at 850 and 1 at 1500. No effective range is set,
// so a test that needs a given one sets it itself. The node belongs to no scene until the caller
// adds it.
vtkSmartPointer<vtkKSDLVolumePropertyNode> MakePreset(const char* name, double minimum, double maximum)
{
  auto preset = vtkSmartPointer<vtkKSDLVolumePropertyNode>::New();
  preset->SetName(name);
  preset->GetScalarOpacity()->AddPoint(minimum, 0);
  preset->GetScalarOpacity()->AddPoint(maximum, 1);
  preset->GetColor()->AddRGBPoint(minimum, 0, 0, 0);
  preset->GetColor()->AddRGBPoint(maximum, 1, 0.5, 0);
  return preset;
}
} // namespace

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::cleanup()
{
  // The probe is static and outlives the box that used it. Qt Test calls cleanup() after each test
  // function and each data row; without the reset, memoryDefaultRestored() would start with the
  // 5000 MB card left by the test before it.
  qTarnelGPUMemoryComboBox::setGPUMemoryProbe(nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::memoryItems()
{
  // This machine's driver reports no card: the default stays selected.
  qTarnelGPUMemoryComboBox box;
  QCOMPARE(box.totalGPUMemoryInMB(), 0);
  // The order matters beyond this test: other tests use fixed rows, such as 4 for 512 MB, 7 for 2
  // GB and 11 for 8 GB. The empty entry at row 1 counts as a row too, so adding or removing an
  // entry shifts those indices.
  const QStringList expected = { "0 MB (Default)", "", "128 MB", "256 MB", "512 MB", "1024 MB", "1.5 GB", "2 GB",
    "3 GB", "4 GB", "6 GB", "8 GB", "12 GB", "16 GB" };
  QStringList items;
  for (int i = 0; i < box.count(); ++i)
  {
    items << box.itemText(i);
  }
  QCOMPARE(items, expected);
  QCOMPARE(box.currentIndex(), 0);
  QVERIFY(box.isEditable());
  QCOMPARE(box.currentGPUMemory(), 0.0);
  QCOMPARE(box.currentGPUMemoryInMB(), 0);
  QCOMPARE(box.currentGPUMemoryAsString(), QString("0 MB (Default)"));
  // The validator refuses text that is no amount.
  QLineEdit* edit = box.lineEdit();
  QVERIFY(edit && edit->validator());
  QString text = "12 apples";
  int position = 0;
  // Invalid, rather than Intermediate, is what makes a line edit reject the typing; Intermediate
  // text would still be let in as the possible start of an amount.
  QCOMPARE(edit->validator()->validate(text, position), QValidator::Invalid);
  text = "12 GB";
  QCOMPARE(edit->validator()->validate(text, position), QValidator::Acceptable);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::memoryFromText_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("totalMB");
  QTest::addColumn<double>("amount");
  QTest::addColumn<int>("megabytes");
  // The default text means zero whatever the card holds, hence the 8192 MB card in this row.
  QTest::newRow("default") << "0 MB (Default)" << 8192 << 0.0 << 0;
  QTest::newRow("512 MB") << "512 MB" << 0 << 512.0 << 512;
  QTest::newRow("1.5 GB") << "1.5 GB" << 0 << 1536.0 << 1536;
  QTest::newRow("2GB without blank") << "2GB" << 0 << 2048.0 << 2048;
  // The megabytes are truncated, not rounded: 4.88281 * 1024 is 4999.997, which gives 4999.
  QTest::newRow("4.88281 GB") << "4.88281 GB" << 0 << 4.88281 * 1024 << 4999;
  // For a percentage, the amount is the fraction and the megabytes are that fraction of the card:
  // 0.5 * 8192 = 4096.
  QTest::newRow("50 % of 8 GB") << "50 %" << 8192 << 0.5 << 4096;
  QTest::newRow("25% glued") << "25%" << 8192 << 0.25 << 2048;
  QTest::newRow("25 %") << "25 %" << 1000 << 0.25 << 250;
  // A percentage of an unknown card has nothing to refer to: the fraction is still read as 0.5,
  // but the megabytes are 0.
  QTest::newRow("percent without card") << "50 %" << 0 << 0.5 << 0;
  // "100 %" is the whole card (not one megabyte).
  QTest::newRow("100 % is the card") << "100 %" << 8192 << 1.0 << 8192;
  // Only the megabytes are limited to the card: 1.5 * 6000 would be 9000 and becomes 6000, while
  // the amount stays 1.5.
  QTest::newRow("over 100 % is the card") << "150 %" << 6000 << 1.5 << 6000;
  // This row and the next two fix the strictness of the parser: a unit is required, its case
  // counts, and at most one blank may precede it. Text that fails gives 0 rather than a guess.
  QTest::newRow("no unit") << "512" << 8192 << 0.0 << 0;
  QTest::newRow("lower-case unit") << "512 mb" << 8192 << 0.0 << 0;
  QTest::newRow("two blanks") << "512  MB" << 8192 << 0.0 << 0;
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::memoryFromText()
{
  QFETCH(QString, text);
  QFETCH(int, totalMB);
  QFETCH(double, amount);
  QFETCH(int, megabytes);
  // Set before the box exists, so that its construction and the later conversions see the same
  // card.
  FakeCardMB = totalMB;
  qTarnelGPUMemoryComboBox::setGPUMemoryProbe(&FakeCard);
  qTarnelGPUMemoryComboBox box;
  box.setCurrentGPUMemoryFromString(text);
  // The text is kept exactly as given, even when it cannot be read as an amount; "2GB" is not
  // rewritten to "2 GB".
  QCOMPARE(box.currentGPUMemoryAsString(), text);
  QVERIFY2(qAbs(box.currentGPUMemory() - amount) < 1e-6, qPrintable(QString::number(box.currentGPUMemory())));
  QCOMPARE(box.currentGPUMemoryInMB(), megabytes);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::memoryShown_data()
{
  QTest::addColumn<double>("amount");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("index");
  // Amounts equal to a list entry select that entry. The others are written into row 0, which is
  // why their expected index is 0.
  QTest::newRow("1024 MB is an item") << 1024.0 << "1024 MB" << 5;
  QTest::newRow("2048 is 2 GB") << 2048.0 << "2 GB" << 7;
  QTest::newRow("1536 is 1.5 GB") << 1536.0 << "1.5 GB" << 6;
  // From 1024 MB on, an unlisted amount is shown in GB with six significant digits: 1025 / 1024 =
  // 1.0009765625 becomes 1.00098.
  QTest::newRow("1025") << 1025.0 << "1.00098 GB" << 0;
  QTest::newRow("1500") << 1500.0 << "1.46484 GB" << 0;
  QTest::newRow("700.9 truncated") << 700.9 << "700 MB" << 0;
  QTest::newRow("0.25") << 0.25 << "25 %" << 0;
  // In floating point 0.29 * 100 is slightly below 29, so truncation gives 28.
  QTest::newRow("0.29 truncated") << 0.29 << "28 %" << 0;
  // The boundary between the two meanings of the number: below 1.0 it is a fraction of the card,
  // from 1.0 on it is megabytes.
  QTest::newRow("1.0 is a megabyte") << 1.0 << "1 MB" << 0;
  QTest::newRow("0 is the default") << 0.0 << "0 MB (Default)" << 0;
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::memoryShown()
{
  QFETCH(double, amount);
  QFETCH(QString, text);
  QFETCH(int, index);
  qTarnelGPUMemoryComboBox box;
  box.setCurrentGPUMemory(amount);
  QCOMPARE(box.currentGPUMemoryAsString(), text);
  QCOMPARE(box.currentIndex(), index);
  // Holds for custom amounts too, because row 0 itself takes over their text instead of the line
  // edit alone showing it.
  QCOMPARE(box.itemText(box.currentIndex()), text);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::memoryOfDetectedCard()
{
  // The probe stays installed for both blocks; each block builds a new box because the detected
  // amount is picked up during construction.
  qTarnelGPUMemoryComboBox::setGPUMemoryProbe(&FakeCard);
  FakeCardMB = 8192;
  {
    qTarnelGPUMemoryComboBox box;
    QCOMPARE(box.currentGPUMemoryAsString(), QString("8 GB"));
    QCOMPARE(box.currentIndex(), 11);
    QCOMPARE(box.currentGPUMemoryInMB(), 8192);
  }
  FakeCardMB = 5000;
  {
    qTarnelGPUMemoryComboBox box;
    // 5000 MB matches no entry, so it goes into row 0 as 5000 / 1024 = 4.8828125, shown as 4.88281
    // GB. Reading that text back truncates 4999.997, which is why the box reports one megabyte
    // less than the card.
    QCOMPARE(box.currentIndex(), 0);
    QCOMPARE(box.currentGPUMemoryAsString(), QString("4.88281 GB"));
    QCOMPARE(box.currentGPUMemoryInMB(), 4999);
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::memoryDefaultRestored()
{
  qTarnelGPUMemoryComboBox box;
  QSignalSpy indexChanged(&box, SIGNAL(currentIndexChanged(int)));
  // Matching goes by text here: "2GB" means the same amount as the "2 GB" entry but differs from
  // it by a blank, so it replaces the text of row 0.
  box.setCurrentGPUMemoryFromString("2GB");
  QCOMPARE(box.itemText(0), QString("2GB"));
  QCOMPARE(box.currentGPUMemoryInMB(), 2048);
  box.setCurrentGPUMemory(512);
  QCOMPARE(box.currentIndex(), 4);
  // Row 0 was overwritten by the typed text above, so zero has to restore its wording as well as
  // select it.
  box.setCurrentGPUMemory(0);
  QCOMPARE(box.itemText(0), QString("0 MB (Default)"));
  QCOMPARE(box.currentIndex(), 0);
  // A lower bound, because only the moves from row 0 to 4 and back are certain to signal;
  // rewriting the text of row 0 may or may not add to them.
  QVERIFY(indexChanged.count() >= 2);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::techniqueItems()
{
  qTarnelCPURayCastVolumeRenderingPropertiesWidget cpu;
  qTarnelGPURayCastVolumeRenderingPropertiesWidget gpu;
  qTarnelMultiVolumeRenderingPropertiesWidget multi;
  for (QWidget* widget : { static_cast<QWidget*>(&cpu), static_cast<QWidget*>(&gpu), static_cast<QWidget*>(&multi) })
  {
    QComboBox* techniques = child<QComboBox>(widget, "RenderingTechniqueComboBox");
    QVERIFY(techniques);
    QCOMPARE(techniques->count(), 3);
    QCOMPARE(techniques->itemText(0), QString("Composite With Shading"));
    // The technique's value travels as item data, and it differs from the row from row 1 on: rows
    // 0, 1 and 2 carry 0, 2 and 3. Code that wrote the row into a view would pick the wrong
    // technique.
    QCOMPARE(techniques->itemData(0).toInt(), 0);
    QCOMPARE(techniques->itemText(1), QString("Maximum Intensity Projection"));
    QCOMPARE(techniques->itemData(1).toInt(), 2);
    QCOMPARE(techniques->itemText(2), QString("Minimum Intensity Projection"));
    QCOMPARE(techniques->itemData(2).toInt(), 3);
    QCOMPARE(techniques->currentIndex(), 0);
    QCOMPARE(child<QLabel>(widget, "RenderingTechniqueLabel")->text(), QString("Technique:"));
  }
  // Uses findChild directly, since absence is the expected result here and child() would log a
  // warning for it.
  QVERIFY(!cpu.findChild<QCheckBox*>("SurfaceSmoothingCheckBox"));
  QVERIFY(gpu.findChild<QCheckBox*>("SurfaceSmoothingCheckBox"));
  QVERIFY(multi.findChild<QCheckBox*>("SurfaceSmoothingCheckBox"));
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::techniqueWrittenToShowingViews()
{
  ViewsSetup<vtkKSDLGPURayCastVolumeRenderingDisplayNode> setup;
  qTarnelGPURayCastVolumeRenderingPropertiesWidget widget;
  widget.setKSDLNode(setup.Display);
  QCOMPARE(widget.ksdlGPURayCastDisplayNode(), setup.Display.GetPointer());
  // Changing the child control takes the same path as a user's choice: its change signal makes the
  // panel write the technique of row 1 into the views that show the volume.
  child<QComboBox>(&widget, "RenderingTechniqueComboBox")->setCurrentIndex(1);
  QCOMPARE(setup.Shown->GetRaycastTechnique(), int(vtkKSDLViewNode::MaximumIntensityProjection));
  QCOMPARE(setup.Other->GetRaycastTechnique(), int(vtkKSDLViewNode::Composite));
  child<QCheckBox>(&widget, "SurfaceSmoothingCheckBox")->setChecked(true);
  QVERIFY(setup.Shown->GetVolumeRenderingSurfaceSmoothing());
  QVERIFY(!setup.Other->GetVolumeRenderingSurfaceSmoothing());
  // A change of the view shows at the next modified event of the display node.
  setup.Shown->SetRaycastTechnique(vtkKSDLViewNode::MinimumIntensityProjection);
  setup.Shown->SetVolumeRenderingSurfaceSmoothing(false);
  // The panel listens to the display node, not to the views, so it still shows the old row
  // although the view has changed.
  QCOMPARE(child<QComboBox>(&widget, "RenderingTechniqueComboBox")->currentIndex(), 1);
  setup.Display->Modified();
  QCOMPARE(child<QComboBox>(&widget, "RenderingTechniqueComboBox")->currentIndex(), 2);
  QVERIFY(!child<QCheckBox>(&widget, "SurfaceSmoothingCheckBox")->isChecked());
  // Shown in every view: both change.
  setup.Display->RemoveAllViewNodeIDs();
  // Shown held the minimum projection until now, so reading 0 there proves a write. Other was
  // composite all along and could not show one, which is why the smoothing flag is used to check
  // it.
  widget.setRenderingTechnique(0);
  QCOMPARE(setup.Shown->GetRaycastTechnique(), 0);
  widget.setSurfaceSmoothing(true);
  QVERIFY(setup.Other->GetVolumeRenderingSurfaceSmoothing());
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::techniqueNotListed()
{
  // The CPU panel writes the first technique into the views when a view
  // holds one it does not list; the GPU panel only shows it.
  ViewsSetup<vtkKSDLCPURayCastVolumeRenderingDisplayNode> cpuSetup;
  cpuSetup.Shown->SetRaycastTechnique(vtkKSDLViewNode::CompositeEdgeColoring);
  qTarnelCPURayCastVolumeRenderingPropertiesWidget cpu;
  // Moves the selector off row 0 before a node is set. Otherwise the expected row 0 below would
  // already be there and prove nothing.
  child<QComboBox>(&cpu, "RenderingTechniqueComboBox")->setCurrentIndex(1);
  cpu.setKSDLNode(cpuSetup.Display);
  QCOMPARE(child<QComboBox>(&cpu, "RenderingTechniqueComboBox")->currentIndex(), 0);
  QCOMPARE(cpuSetup.Shown->GetRaycastTechnique(), int(vtkKSDLViewNode::Composite));

  ViewsSetup<vtkKSDLGPURayCastVolumeRenderingDisplayNode> gpuSetup;
  gpuSetup.Shown->SetRaycastTechnique(vtkKSDLViewNode::CompositeEdgeColoring);
  qTarnelGPURayCastVolumeRenderingPropertiesWidget gpu;
  child<QComboBox>(&gpu, "RenderingTechniqueComboBox")->setCurrentIndex(1);
  gpu.setKSDLNode(gpuSetup.Display);
  QCOMPARE(child<QComboBox>(&gpu, "RenderingTechniqueComboBox")->currentIndex(), 0);
  // The selector has moved to row 0, yet the view keeps its own technique: showing a fallback must
  // not count as a choice.
  QCOMPARE(gpuSetup.Shown->GetRaycastTechnique(), int(vtkKSDLViewNode::CompositeEdgeColoring));
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::otherMethodChangesNothing()
{
  ViewsSetup<vtkKSDLGPURayCastVolumeRenderingDisplayNode> setup;
  qTarnelCPURayCastVolumeRenderingPropertiesWidget cpu;
  cpu.setKSDLNode(setup.Display);
  // The panel accepts the node as a general volume rendering display node, but its typed accessor
  // is null for the wrong method. The setters called below must then leave the views at their
  // defaults.
  QVERIFY(!cpu.ksdlCPURayCastDisplayNode());
  QCOMPARE(static_cast<vtkKSDLNode*>(cpu.ksdlVolumeRenderingDisplayNode()), static_cast<vtkKSDLNode*>(setup.Display));
  cpu.setRenderingTechnique(1);
  QCOMPARE(setup.Shown->GetRaycastTechnique(), 0);
  qTarnelMultiVolumeRenderingPropertiesWidget multi;
  multi.setKSDLNode(setup.Display);
  multi.setSurfaceSmoothing(true);
  QVERIFY(!setup.Shown->GetVolumeRenderingSurfaceSmoothing());
  // A node that is no volume rendering display node empties the panel.
  cpu.setKSDLNode(setup.Volume);
  QVERIFY(!cpu.ksdlVolumeRenderingDisplayNode());
  QVERIFY(!cpu.ksdlNode());
  QVERIFY(!cpu.ksdlVolumeNode());
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::iconPopupRows_data()
{
  QTest::addColumn<int>("items");
  QTest::addColumn<int>("rows");
  QTest::newRow("0") << 0 << 0;
  QTest::newRow("1") << 1 << 1;
  QTest::newRow("8") << 8 << 1;
  // Rows hold eight items and are rounded up, so a ninth item opens a second row. The number of
  // rows stops at five: 100 items would need 13, and the row below expects 5.
  QTest::newRow("9") << 9 << 2;
  QTest::newRow("32") << 32 << 4;
  QTest::newRow("33") << 33 << 5;
  QTest::newRow("100") << 100 << 5;
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::iconPopupRows()
{
  QFETCH(int, items);
  QFETCH(int, rows);
  QCOMPARE(qTarnelIconComboBox::popupRowCount(items), rows);
  QCOMPARE(qTarnelIconComboBox::popupRowHeightFactor(true), 1.2);
  QCOMPARE(qTarnelIconComboBox::popupRowHeightFactor(false), 1.05);
  qTarnelIconComboBox box;
  for (int i = 0; i < items; ++i)
  {
    box.addItem(QString("item %1").arg(i));
  }
  box.show();
  box.showPopup();
  // QComboBox places its list view inside a container that forms the popup window, so the parent's
  // size is what appears on screen.
  QWidget* container = box.view()->parentWidget();
  QVERIFY(container);
  // QComboBox does not open a popup without items, so there is no geometry to check for the empty
  // case.
  if (items > 0)
  {
    QVERIFY(container->isVisible());
    // Room for eight icons a row, and the rows asked for.
    QVERIFY(container->width() >= 8 * box.view()->iconSize().width());
    QVERIFY(container->height() >= rows * box.view()->iconSize().height());
  }
  box.hidePopup();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::presetIcons()
{
  vtkNew<vtkKSDLScene> presets;
  vtkSmartPointer<vtkKSDLVolumePropertyNode> user = MakePreset("My own preset", 0, 100);
  presets->AddNode(user);
  vtkSmartPointer<vtkKSDLVolumePropertyNode> withIcon = MakePreset("With icon", 0, 100);
  presets->AddNode(withIcon);
  vtkNew<vtkImageData> iconImage;
  // The unequal sides make the image recognisable by its size and would reveal swapped width and
  // height.
  iconImage->SetDimensions(12, 10, 1);
  iconImage->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
  // Allocation leaves the pixels uninitialised; filling them gives the icon defined content.
  iconImage->GetPointData()->GetScalars()->Fill(200);
  vtkNew<vtkKSDLScalarVolumeNode> iconVolume;
  iconVolume->SetAndObserveImageData(iconImage);
  presets->AddNode(iconVolume);
  withIcon->SetNodeReferenceID("IconVolume", iconVolume->GetID());

  qTarnelPresetComboBox box;
  QVERIFY(box.showIcons());
  QVERIFY(box.showLabelsInPopup());
  // The popup icon size follows the style, so the expected size is computed from the same metric
  // rather than fixed in pixels.
  const int small = box.style()->pixelMetric(QStyle::PM_SmallIconSize);
  QCOMPARE(box.iconSizeInPopup(), QSize(4 * small, 4 * small));
  QVERIFY(qobject_cast<qTarnelIconComboBox*>(box.comboBox()));
  box.setKSDLScene(presets);
  // Three nodes were added, but the icon volume is no preset and must not be listed.
  QCOMPARE(box.nodeCount(), 2);
  QStandardItem* userItem = box.sceneModel()->itemFromNode(user, 0);
  QStandardItem* iconItem = box.sceneModel()->itemFromNode(withIcon, 0);
  QVERIFY(userItem && iconItem);
  // No icon volume and no preset image: the stock icon.
  const QIcon stock(":/Icons/Extension.png");
  // Guards the comparison below: if the resource were missing, two empty icons would give equal
  // images and the test would pass for the wrong reason.
  QVERIFY(!stock.availableSizes().isEmpty());
  const QIcon userIcon = userItem->data(Qt::DecorationRole).value<QIcon>();
  // QIcon has no equality operator, so both icons are rendered at the same size and compared as
  // images.
  QCOMPARE(userIcon.pixmap(32).toImage(), stock.pixmap(32).toImage());
  // An icon volume: its image.
  const QIcon volumeIcon = iconItem->data(Qt::DecorationRole).value<QIcon>();
  QVERIFY(!volumeIcon.availableSizes().isEmpty());
  QCOMPARE(volumeIcon.availableSizes().first(), QSize(12, 10));
  // The tooltip pictures the colours and names the preset.
  QVERIFY(userItem->toolTip().startsWith("<img src=\"data:image/png;base64,"));
  // Only the start and end of the tooltip are compared, because the encoded picture between them
  // depends on the PNG writer.
  QVERIFY(userItem->toolTip().endsWith(" My own preset"));
  // The closed combo box names the current preset.
  auto* combo = qobject_cast<ctkComboBox*>(box.comboBox());
  box.setCurrentNode(nullptr);
  QCOMPARE(combo->defaultText(), QString("Select a Preset"));
  // With the default forced, the closed box shows the default text instead of the current item, so
  // that text has to be renewed at each change of selection, including back to none.
  QVERIFY(combo->isDefaultForced());
  box.setCurrentNode(user);
  QCOMPARE(combo->defaultText(), QString("My own preset"));
  box.setCurrentNode(nullptr);
  QCOMPARE(combo->defaultText(), QString("Select a Preset"));
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::presetIconsToggleKeepsSelection()
{
  vtkNew<vtkKSDLScene> presets;
  vtkSmartPointer<vtkKSDLVolumePropertyNode> first = MakePreset("First", 0, 100);
  vtkSmartPointer<vtkKSDLVolumePropertyNode> second = MakePreset("Second", 0, 100);
  presets->AddNode(first);
  presets->AddNode(second);
  qTarnelPresetComboBox box;
  box.setKSDLScene(presets);
  // The second preset is chosen so that a reset to the first row would be noticed.
  box.setCurrentNode(second);
  // Switching icons changes the class of the inner combo box, so another object takes its place
  // and the selection has to be carried over. For the same reason comboBox() is asked again after
  // each switch.
  box.setShowIcons(false);
  QVERIFY(!qobject_cast<qTarnelIconComboBox*>(box.comboBox()));
  QCOMPARE(box.currentNode(), static_cast<vtkKSDLNode*>(second));
  QCOMPARE(box.sceneModel()->nameColumn(), 0);
  box.setShowIcons(true);
  QVERIFY(qobject_cast<qTarnelIconComboBox*>(box.comboBox()));
  QCOMPARE(box.currentNode(), static_cast<vtkKSDLNode*>(second));
  // Without labels in the popup the names are not shown there.
  box.setShowLabelsInPopup(false);
  // A column of -1 means the model supplies no names; the items themselves remain in column 0, as
  // the icon lookup at the end shows.
  QCOMPARE(box.sceneModel()->nameColumn(), -1);
  QCOMPARE(box.currentNode(), static_cast<vtkKSDLNode*>(second));
  // The icons came back with the refill.
  QVERIFY(!box.sceneModel()->itemFromNode(first, 0)->data(Qt::DecorationRole).value<QIcon>().isNull());
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::presetSliderRange()
{
  qTarnelVolumeRenderingPresetComboBox widget;
  ctkDoubleSlider* slider = child<ctkDoubleSlider>(&widget, "PresetOffsetSlider");
  QVERIFY(slider);
  QCOMPARE(slider->maximum(), 1.0);
  QCOMPARE(slider->value(), 0.5);
  vtkSmartPointer<vtkKSDLVolumePropertyNode> target = MakePreset("Target", 0, 1000);
  target->SetEffectiveRange(0, 1000);
  widget.setKSDLVolumePropertyNode(target);
  QCOMPARE(widget.ksdlVolumePropertyNode(), target.GetPointer());
  // The slider spans the width of the effective range to both sides: 1000 - 0 gives -1000 to 1000.
  // Its middle, 0, stands for no shift.
  QCOMPARE(slider->minimum(), -1000.0);
  QCOMPARE(slider->maximum(), 1000.0);
  // The step is a thousandth of the whole span: 2000 / 1000 = 2.
  QCOMPARE(slider->singleStep(), 2.0);
  QCOMPARE(slider->pageStep(), 2.0);
  QCOMPARE(slider->value(), 0.0);
  // An unknown range is calculated from the functions.
  vtkSmartPointer<vtkKSDLVolumePropertyNode> unknown = MakePreset("Unknown", -50, 50);
  // The points at -50 and 50 give a width of 100, hence a slider from -100 to 100.
  widget.setKSDLVolumePropertyNode(unknown);
  QCOMPARE(slider->minimum(), -100.0);
  QCOMPARE(slider->maximum(), 100.0);
  const double step = slider->singleStep();
  // A range of one value: no shift possible, the steps stay.
  vtkSmartPointer<vtkKSDLVolumePropertyNode> flat = MakePreset("Flat", 0, 1000);
  flat->SetEffectiveRange(7, 7);
  widget.setKSDLVolumePropertyNode(flat);
  QCOMPARE(slider->minimum(), 0.0);
  QCOMPARE(slider->maximum(), 0.0);
  // A width of zero would give a step of zero, so the step of the previous node is kept.
  QCOMPARE(slider->singleStep(), step);
  QCOMPARE(slider->pageStep(), step);
  // A node of another class counts as none: the range stays.
  vtkNew<vtkKSDLScalarVolumeNode> other;
  // Brings back the -100 to 100 range first; after the flat node the maximum is 0, and an
  // unchanged range could not be told from a cleared one.
  widget.setKSDLVolumePropertyNode(unknown);
  widget.setKSDLVolumePropertyNode(other);
  QVERIFY(!widget.ksdlVolumePropertyNode());
  QCOMPARE(slider->maximum(), 100.0);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::presetOffsets()
{
  qTarnelVolumeRenderingPresetComboBox widget;
  ctkDoubleSlider* slider = child<ctkDoubleSlider>(&widget, "PresetOffsetSlider");
  vtkSmartPointer<vtkKSDLVolumePropertyNode> target = MakePreset("Target", 0, 1000);
  target->SetEffectiveRange(0, 1000);
  widget.setKSDLVolumePropertyNode(target);
  // Created after the target is set, so that changes made while the slider is being set up are not
  // counted.
  QSignalSpy offsets(&widget, SIGNAL(presetOffsetChanged(double, double, bool)));
  slider->setValue(30);
  slider->setValue(10);
  QCOMPARE(offsets.count(), 2);
  QCOMPARE(offsets.at(0).at(0).toDouble(), 30.0);
  // The signal carries the difference from the previous position, not the position: going from 30
  // to 10 gives -20. A receiver can add up the shifts and ends at 10.
  QCOMPARE(offsets.at(1).at(0).toDouble(), -20.0);
  QCOMPARE(offsets.at(1).at(1).toDouble(), 0.0);
  QCOMPARE(offsets.at(1).at(2).toBool(), false);
  // Pressing and releasing the slider brackets an interaction of the property.
  int starts = 0;
  int ends = 0;
  vtkNew<vtkCallbackCommand> counter;
  counter->SetClientData(&starts);
  counter->SetCallback([](vtkObject*, unsigned long event, void* clientData, void*) {
    int* counts = static_cast<int*>(clientData);
    // Only the start event is counted here; the end event has its own counter, so a mix-up of the
    // two shows in the totals.
    if (event == vtkCommand::StartInteractionEvent)
    {
      ++counts[0];
    }
  });
  vtkNew<vtkCallbackCommand> endCounter;
  endCounter->SetClientData(&ends);
  endCounter->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  target->GetVolumeProperty()->AddObserver(vtkCommand::StartInteractionEvent, counter);
  target->GetVolumeProperty()->AddObserver(vtkCommand::EndInteractionEvent, endCounter);
  // Invokes the slider's signals by name, which reaches the connected slots without simulating the
  // mouse.
  QMetaObject::invokeMethod(slider, "sliderPressed");
  QMetaObject::invokeMethod(slider, "sliderReleased");
  QCOMPARE(starts, 1);
  QCOMPARE(ends, 1);
  // Without a target nothing is asked.
  widget.setKSDLVolumePropertyNode(nullptr);
  // Removing the target may itself move the slider, so the spy is emptied before the change that
  // matters.
  offsets.clear();
  slider->setValue(0.4);
  QCOMPARE(offsets.count(), 0);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::applyPreset()
{
  vtkNew<vtkKSDLScene> presets;
  vtkSmartPointer<vtkKSDLVolumePropertyNode> bone = MakePreset("Bone-like", 200, 1500);
  presets->AddNode(bone);
  qTarnelVolumeRenderingPresetComboBox widget;
  widget.setKSDLScene(presets);
  ctkDoubleSlider* slider = child<ctkDoubleSlider>(&widget, "PresetOffsetSlider");
  vtkSmartPointer<vtkKSDLVolumePropertyNode> target = MakePreset("Mine", 0, 100);
  widget.setKSDLVolumePropertyNode(target);
  // Done before the spy exists. The slider has to be away from 0, or applying the preset would
  // have nothing to put back.
  slider->setValue(20);
  QSignalSpy offsets(&widget, SIGNAL(presetOffsetChanged(double, double, bool)));
  widget.applyPreset(bone);
  QCOMPARE(QString(target->GetName()), QString("Bone-like"));
  QCOMPARE(target->GetScalarOpacity()->GetValue(1500), 1.0);
  QCOMPARE(slider->value(), 0.0);
  // The copy has functions of its own.
  QVERIFY(target->GetScalarOpacity() != bone->GetScalarOpacity());
  // Putting the slider back emits the way back once; a second apply emits nothing.
  QCOMPARE(offsets.count(), 1);
  widget.applyPreset(bone);
  // The slider is already at 0, so the second apply leaves its value unchanged and the count stays
  // at the one shift from 20 back to 0.
  QCOMPARE(offsets.count(), 1);
  // Blocked signals: nothing is applied.
  vtkSmartPointer<vtkKSDLVolumePropertyNode> soft = MakePreset("Soft", -100, 100);
  widget.blockSignals(true);
  // Soft would have renamed the target, so the unchanged name below shows that nothing was copied.
  widget.applyPreset(soft);
  widget.blockSignals(false);
  QCOMPARE(QString(target->GetName()), QString("Bone-like"));
  // Choosing in the list applies through the inner selector's activation.
  auto* inner = child<qTarnelPresetComboBox>(&widget, "PresetComboBox");
  QVERIFY(inner);
  // The scene set on the outer widget has to be passed on to the inner selector, which does the
  // listing.
  QCOMPARE(inner->ksdlScene(), presets.GetPointer());
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::propertyEditorComponents()
{
  qKSDLVolumePropertyNodeWidget widget;
  vtkSmartPointer<vtkKSDLVolumePropertyNode> node = MakePreset("Edited", 0, 255);
  widget.setKSDLVolumePropertyNode(node);
  QCOMPARE(widget.volumeProperty(), node->GetVolumeProperty());
  // isVisible() is false for every child until the window itself is shown, so without this call
  // the checks for visible rows would fail and those for hidden rows would mean nothing.
  widget.show();
  QLabel* componentsLabel = child<QLabel>(&widget, "IndependentComponentsLabel");
  QRadioButton* rgba = child<QRadioButton>(&widget, "RGBColorsRadioButton");
  QRadioButton* independent = child<QRadioButton>(&widget, "IndependentRadioButton");
  QSpinBox* spin = child<QSpinBox>(&widget, "ComponentSpinBox");
  // One component: no component rows.
  widget.setComponentCount(1);
  QVERIFY(!componentsLabel->isVisible());
  QVERIFY(!spin->isVisible());
  // Two: the rows, RGBA not possible.
  widget.setComponentCount(2);
  QVERIFY(componentsLabel->isVisible());
  QVERIFY(spin->isVisible());
  // RGBA needs at least three components; with two the button is disabled and independent mode
  // stays checked.
  QVERIFY(!rgba->isEnabled());
  QVERIFY(independent->isChecked());
  widget.setComponentCount(3);
  QVERIFY(rgba->isEnabled());
  // Components are numbered from 0, so three of them end at 2.
  QCOMPARE(spin->maximum(), 2);
  widget.setComponentCount(7);
  // The count is limited to 0 through 4: 7 becomes 4, and -2 below becomes 0.
  QCOMPARE(widget.componentCount(), 4);
  widget.setComponentCount(-2);
  QCOMPARE(widget.componentCount(), 0);
  widget.setComponentCount(3);
  QSignalSpy components(&widget, SIGNAL(componentChanged(int)));
  widget.setCurrentComponent(9);
  // The component is limited to the existing ones: with three, 9 becomes 2 and -1 becomes 0.
  QCOMPARE(spin->value(), 2);
  QCOMPARE(widget.currentComponent(), 2);
  widget.setCurrentComponent(-1);
  QCOMPARE(spin->value(), 0);
  // Setting the component from code stays silent even though the spin box moved from 2 to 0, so a
  // caller that keeps several widgets in step does not get its own change back.
  QCOMPARE(components.count(), 0);
  // The user's choice is announced.
  spin->setValue(1);
  QCOMPARE(components.count(), 1);
  QCOMPARE(components.at(0).at(0).toInt(), 1);
  // A node of another class empties the editor and hides the rows.
  vtkNew<vtkKSDLScalarVolumeNode> other;
  widget.setKSDLVolumePropertyNode(static_cast<vtkKSDLNode*>(other.GetPointer()));
  QVERIFY(!widget.volumeProperty());
  QVERIFY(!componentsLabel->isVisible());
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::propertyEditorIndependentMode()
{
  qKSDLVolumePropertyNodeWidget widget;
  vtkSmartPointer<vtkKSDLVolumePropertyNode> node = MakePreset("Colours", 0, 255);
  node->SetNumberOfIndependentComponents(3);
  widget.setKSDLVolumePropertyNode(node);
  // Three components are needed for the RGBA button to be enabled, as the previous test shows.
  widget.setComponentCount(3);
  int modified = 0;
  vtkNew<vtkCallbackCommand> counter;
  counter->SetClientData(&modified);
  counter->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  // Attached after the setup, so that only the changes of mode are counted.
  node->AddObserver(vtkCommand::ModifiedEvent, counter);
  child<QRadioButton>(&widget, "RGBColorsRadioButton")->setChecked(true);
  QCOMPARE(node->GetVolumeProperty()->GetIndependentComponents(), 0);
  // One modified event of the node for the change.
  QCOMPARE(modified, 1);
  // With the components taken together as one colour there is nothing to choose, so the spin box
  // is disabled and the current component is 0.
  QVERIFY(!child<QSpinBox>(&widget, "ComponentSpinBox")->isEnabled());
  QCOMPARE(widget.currentComponent(), 0);
  modified = 0;
  child<QRadioButton>(&widget, "IndependentRadioButton")->setChecked(true);
  QCOMPARE(node->GetVolumeProperty()->GetIndependentComponents(), 1);
  // Checking one button of an exclusive pair also unchecks the other, and both signal the change.
  // A count of one shows that the switch is handled once.
  QCOMPARE(modified, 1);
  QVERIFY(child<QSpinBox>(&widget, "ComponentSpinBox")->isEnabled());
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetsTester::propertyEditorFollowsNode()
{
  qKSDLVolumePropertyNodeWidget widget;
  vtkSmartPointer<vtkKSDLVolumePropertyNode> node = MakePreset("Followed", 0, 255);
  widget.setKSDLVolumePropertyNode(node);
  QSignalSpy changed(&widget, SIGNAL(volumePropertyChanged()));
  node->GetVolumeProperty()->SetShade(0);
  QVERIFY(changed.count() >= 1);
  // A replaced property is followed.
  vtkNew<vtkKSDLVolumePropertyNode> other;
  other->CopyContent(node);
  widget.setKSDLVolumePropertyNode(other);
  QCOMPARE(widget.volumeProperty(), other->GetVolumeProperty());
  changed.clear();
  // The property raises an event only when a value really changes. Shade was set to 0 above, so 1
  // is a true change, and the silence shows that the old property is no longer observed.
  node->GetVolumeProperty()->SetShade(1);
  QCOMPARE(changed.count(), 0);
  // The copy took over shade 0 from the first node, so this is a true change as well.
  other->GetVolumeProperty()->SetShade(1);
  QVERIFY(changed.count() >= 1);
  // Threshold mode and chart extent are the editor's.
  QSignalSpy threshold(&widget, SIGNAL(thresholdChanged(bool)));
  widget.setThreshold(true);
  QVERIFY(widget.hasThreshold());
  QCOMPARE(threshold.count(), 1);
  widget.setChartsExtent(10, 200);
  double extent[4];
  widget.chartsExtent(extent);
  QCOMPARE(extent[0], 10.0);
  QCOMPARE(extent[1], 200.0);
  // A deleted node leaves the editor without it.
  {
    // This smart pointer holds the only reference, as no scene owns the node; the end of the block
    // deletes it. The editor must not keep it alive and has to notice its deletion.
    vtkSmartPointer<vtkKSDLVolumePropertyNode> shortLived = MakePreset("Short", 0, 10);
    widget.setKSDLVolumePropertyNode(shortLived);
    QCOMPARE(widget.volumeProperty(), shortLived->GetVolumeProperty());
  }
  QVERIFY(!widget.volumeProperty());
  // Nothing is compared afterwards: the call itself is the test, since updating the component rows
  // must work once the node is gone.
  widget.setComponentCount(2);
}

// Creates the application object that widgets require and runs the slots. The .moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(qTarnelVolumeRenderingModuleWidgetsTester)
#include "qTarnelVolumeRenderingModuleWidgetsTest.moc"
