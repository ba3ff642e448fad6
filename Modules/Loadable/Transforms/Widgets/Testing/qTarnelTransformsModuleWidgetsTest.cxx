// The transform display node widget: bound to the display node of the
// transform it is given, every control writes into that node, every change
// of the node refreshes the controls; rows follow the visualisation mode
// and the glyph type; the interaction options enable their check boxes by
// the node's flags.

#include <qKSDLTransformDisplayNodeWidget.h>
#include <qKSDLTransformInfoWidget.h>

#include <qKSDLNodeComboBox.h>
#include <qKSDLSliderWidget.h>

#include <ctkCollapsibleButton.h>
#include <ctkComboBox.h>
#include <ctkSliderWidget.h>

#include <vtkKSDLCrosshairNode.h>
#include <vtkKSDLGridTransformNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTransformDisplayNode.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QValidator>

// Qt Test calls init before each test function and each data row, so no test depends on nodes left
// by another. Each test builds its widget on the stack and gives it the scene before the
// transform. The display widget is checked in both directions, node to control and control to
// node; the last two tests cover the information widget, which shows the transform's description
// and the displacement at the crosshair.
class qTarnelTransformsModuleWidgetsTester : public QObject
{
  Q_OBJECT

  vtkSmartPointer<vtkKSDLScene> Scene;
  // Borrowed pointers: the scene holds both nodes, so they stay valid until the next init replaces
  // Scene.
  vtkKSDLLinearTransformNode* Transform = nullptr;
  vtkKSDLTransformDisplayNode* Display = nullptr;

  template <class T>
  static T* child(QWidget& widget, const char* name)
  {
    // Name and type must both match: a control that has the name but is not a T gives null too,
    // after a warning.
    T* found = widget.findChild<T*>(name);
    if (!found)
    {
      qWarning() << "no child" << name;
    }
    return found;
  }
  /// Whether the control of \a name is shown inside the widget (its form
  /// sections expanded).
  static bool shown(qKSDLTransformDisplayNodeWidget& widget, const char* name)
  {
    // isVisibleTo tells whether the control would be visible once the widget is shown, so no
    // window has to be opened. A hidden parent between the two counts as hidden, and so does an
    // unknown name.
    QWidget* control = widget.findChild<QWidget*>(name);
    return control && control->isVisibleTo(&widget);
  }

private slots:
  void init()
  {
    this->Scene = vtkSmartPointer<vtkKSDLScene>::New();
    this->Transform =
      vtkKSDLLinearTransformNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLinearTransformNode"));
    // Adding the node does not create a display node: the bare transform in
    // bindingEnablesAndFollowsTheNode skips this call and leaves the widget disabled.
    this->Transform->CreateDefaultDisplayNodes();
    this->Display = vtkKSDLTransformDisplayNode::SafeDownCast(this->Transform->GetDisplayNode());
    // A failed check in init makes Qt Test skip the test function, so the tests use Display
    // without checking it again.
    QVERIFY(this->Display);
  }

  //---------------------------------------------------------------------------
  void bindingEnablesAndFollowsTheNode()
  {
    // Takes one widget through its binding states: no node, transform without display node, bound,
    // cleared, bound again, and given a node of another class.
    qKSDLTransformDisplayNodeWidget widget;
    widget.setKSDLScene(this->Scene);
    QVERIFY(!widget.isEnabled());
    // A transform without display node keeps it disabled.
    auto* bare = vtkKSDLLinearTransformNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLinearTransformNode"));
    // The argument is a linear transform pointer, so the vtkKSDLTransformNode overload is the
    // closer match. The casts further down select the vtkKSDLNode overload, which checks the class
    // first.
    widget.setKSDLTransformNode(bare);
    QVERIFY(!widget.isEnabled());
    QCOMPARE(widget.ksdlTransformDisplayNode(), static_cast<vtkKSDLTransformDisplayNode*>(nullptr));

    widget.setKSDLTransformNode(static_cast<vtkKSDLNode*>(this->Transform));
    QVERIFY(widget.isEnabled());
    QCOMPARE(widget.ksdlTransformDisplayNode(), this->Display);
    // The node's state shows in the controls, changes of the node follow.
    QCheckBox* visible = child<QCheckBox>(widget, "VisibleCheckBox");
    // A new display node starts invisible, so SetVisibility(1) is a real change that the check box
    // has to follow.
    QVERIFY(!visible->isChecked());
    this->Display->SetVisibility(1);
    QVERIFY(visible->isChecked());
    // The user's click writes the node.
    visible->click();
    // The refresh had checked the box, so the click clears it and the node goes from 1 back to 0.
    QCOMPARE(this->Display->GetVisibility(), 0);
    child<QPushButton>(widget, "GridToggle")->click();
    QCOMPARE(this->Display->GetVisualizationMode(), int(vtkKSDLTransformDisplayNode::VIS_MODE_GRID));
    this->Display->SetVisualizationMode(vtkKSDLTransformDisplayNode::VIS_MODE_CONTOUR);
    // Grid is switched off by the refresh; its toggled(false) must not write a mode, or the
    // contour mode just set would be lost.
    QVERIFY(child<QPushButton>(widget, "ContourToggle")->isChecked());
    QVERIFY(!child<QPushButton>(widget, "GridToggle")->isChecked());

    // Cleared: disabled, and the old node is no longer followed.
    widget.setKSDLTransformNode(static_cast<vtkKSDLNode*>(nullptr));
    QVERIFY(!widget.isEnabled());
    // The click left the box clear, so it stays clear only if the connection to the old node's
    // ModifiedEvent is gone.
    this->Display->SetVisibility(1);
    QVERIFY(!visible->isChecked());
    // A node that is not a transform unbinds too.
    widget.setKSDLTransformNode(static_cast<vtkKSDLNode*>(this->Transform));
    QVERIFY(widget.isEnabled());
    // The display node is a vtkKSDLNode but not a vtkKSDLTransformNode, so it fails the IsA test
    // and is handled like null.
    widget.setKSDLTransformNode(static_cast<vtkKSDLNode*>(this->Display));
    QVERIFY(!widget.isEnabled());
  }

  //---------------------------------------------------------------------------
  void rowsFollowModeAndType_data()
  {
    // A data row holds a mode, a glyph type, the controls that must be shown and those that must
    // not. A control in neither list is not checked.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QStringList>("hidden");
    // Shown for all three glyph types. The last two entries are the groups that hold the rows
    // depending on the type.
    const QStringList glyphRows = { "GlyphPointsNodeComboBox", "GlyphSpacingMm", "GlyphScalePercent",
      "GlyphDisplayRangeMm", "GlyphTypeComboBox", "GlyphSourceOptions2D", "GlyphSourceOptions3D" };
    const QStringList gridRows = { "GridSpacingMm", "GridScalePercent", "GridShowNonWarped", "GridLineDiameterMm",
      "GridResolutionMm" };
    const QStringList contourRows = { "ContourLevelsMm", "ContourResolutionMm", "ContourOpacityPercent" };
    QTest::newRow("glyph arrow") << int(vtkKSDLTransformDisplayNode::VIS_MODE_GLYPH)
                                 << int(vtkKSDLTransformDisplayNode::GLYPH_TYPE_ARROW)
                                 << (glyphRows + QStringList{ "GlyphTipLengthPercent2D", "GlyphDiameterMm",
                                                   "GlyphShaftDiameterPercent", "GlyphTipLengthPercent",
                                                   "GlyphResolution" })
                                 << (gridRows + contourRows + QStringList{ "GlyphResolution2D" });
    // A cone has a diameter and a 3D resolution, but no shaft or tip length row, and neither of
    // the two listed 2D rows.
    QTest::newRow("glyph cone") << int(vtkKSDLTransformDisplayNode::VIS_MODE_GLYPH)
                                << int(vtkKSDLTransformDisplayNode::GLYPH_TYPE_CONE)
                                << (glyphRows + QStringList{ "GlyphDiameterMm", "GlyphResolution" })
                                << (gridRows + contourRows +
                                     QStringList{ "GlyphTipLengthPercent2D", "GlyphResolution2D",
                                       "GlyphShaftDiameterPercent", "GlyphTipLengthPercent" });
    // The sphere is the one type that shows the 2D resolution; the diameter row belongs to arrow
    // and cone.
    QTest::newRow("glyph sphere") << int(vtkKSDLTransformDisplayNode::VIS_MODE_GLYPH)
                                  << int(vtkKSDLTransformDisplayNode::GLYPH_TYPE_SPHERE)
                                  << (glyphRows + QStringList{ "GlyphResolution2D", "GlyphResolution" })
                                  << (gridRows + contourRows +
                                       QStringList{ "GlyphDiameterMm", "GlyphTipLengthPercent" });
    // The type stays arrow, so the arrow rows would be shown by type alone. They are out of sight
    // because the groups around them are hidden.
    QTest::newRow("grid") << int(vtkKSDLTransformDisplayNode::VIS_MODE_GRID)
                          << int(vtkKSDLTransformDisplayNode::GLYPH_TYPE_ARROW) << gridRows
                          << (glyphRows + contourRows);
    QTest::newRow("contour") << int(vtkKSDLTransformDisplayNode::VIS_MODE_CONTOUR)
                             << int(vtkKSDLTransformDisplayNode::GLYPH_TYPE_ARROW) << contourRows
                             << (glyphRows + gridRows);
  }
  void rowsFollowModeAndType()
  {
    QFETCH(int, mode);
    QFETCH(int, type);
    QFETCH(QStringList, visible);
    QFETCH(QStringList, hidden);
    qKSDLTransformDisplayNodeWidget widget;
    widget.setKSDLScene(this->Scene);
    // Controls in a collapsed section do not count as visible, so the section is opened before
    // anything is checked.
    child<ctkCollapsibleButton>(widget, "AdvancedParameters")->setCollapsed(false);
    // Type and mode are set before binding, so this checks the refresh made by
    // setKSDLTransformNode and not the one that follows a ModifiedEvent.
    this->Display->SetGlyphType(type);
    this->Display->SetVisualizationMode(mode);
    widget.setKSDLTransformNode(this->Transform);
    // The thickness depends on neither mode nor type, so it must be shown for each data row.
    QVERIFY(shown(widget, "SliceIntersectionThicknessSpinBox"));
    for (const QString& name : visible)
    {
      QVERIFY2(shown(widget, name.toLatin1().constData()), qPrintable(name + " hidden"));
    }
    for (const QString& name : hidden)
    {
      QVERIFY2(!shown(widget, name.toLatin1().constData()), qPrintable(name + " shown"));
    }
  }

  //---------------------------------------------------------------------------
  void controlsWriteTheNode()
  {
    qKSDLTransformDisplayNodeWidget widget;
    widget.setKSDLScene(this->Scene);
    widget.setKSDLTransformNode(this->Transform);
    // Opacity: the node's 0 to 1 shown as percent.
    this->Display->SetContourOpacity(0.35);
    ctkSliderWidget* opacity = child<ctkSliderWidget>(widget, "ContourOpacityPercent");
    QCOMPARE(opacity->value(), 35.0);
    opacity->setValue(60);
    QCOMPARE(this->Display->GetContourOpacity(), 0.6);
    // Glyph range written as one modification.
    unsigned long modifications = 0;
    vtkNew<vtkCallbackCommand> counter;
    counter->SetClientData(&modifications);
    // The lambda captures nothing, so it converts to the plain function pointer that SetCallback
    // takes; the count reaches it through the client data.
    counter->SetCallback([](vtkObject*, unsigned long, void* data, void*) { ++*static_cast<unsigned long*>(data); });
    this->Display->AddObserver(vtkCommand::ModifiedEvent, counter);
    widget.setGlyphDisplayRangeMm(2.0, 7.5);
    // Both ends are set between StartModify and EndModify, so one event arrives. A refresh that
    // wrote the range back into the node could raise the count.
    QCOMPARE(modifications, 1ul);
    QCOMPARE(this->Display->GetGlyphDisplayRangeMinMm(), 2.0);
    QCOMPARE(this->Display->GetGlyphDisplayRangeMaxMm(), 7.5);
    // Resolution truncated to an integer; glyph type from the combo.
    widget.setGlyphResolution(9.8);
    QCOMPARE(this->Display->GetGlyphResolution(), 9);
    // The combo index is passed on as the glyph type itself, so the item at index 2 has to be the
    // sphere.
    child<ctkComboBox>(widget, "GlyphTypeComboBox")->setCurrentIndex(2);
    QCOMPARE(this->Display->GetGlyphType(), int(vtkKSDLTransformDisplayNode::GLYPH_TYPE_SPHERE));

    // Contour levels: typing writes them; text that already means the
    // node's levels is left as typed.
    QLineEdit* levels = child<QLineEdit>(widget, "ContourLevelsMm");
    // setText does not ask the validator but emits textChanged as typing does, so the levels reach
    // the node.
    levels->setText("1 2 3 4 ");
    QCOMPARE(this->Display->GetContourLevelsMmAsString(), std::string("1 2 3 4"));
    // Forces a refresh with nothing changed. The text parses to 1, 2, 3, 4 like the node's levels,
    // so its trailing blank must survive.
    this->Display->Modified();
    QCOMPARE(levels->text(), QString("1 2 3 4 "));
    this->Display->SetContourLevelsMmFromString("0.5 8");
    QCOMPARE(levels->text(), QString("0.5 8"));

    // A glyph source points node disables the spacing but keeps it.
    auto* points = this->Scene->AddNewNodeByClass("vtkKSDLMarkupsFiducialNode");
    // The choice travels through the node: the combo box writes it, and the refresh that follows
    // disables the slider.
    child<qKSDLNodeComboBox>(widget, "GlyphPointsNodeComboBox")->setCurrentNode(points);
    QCOMPARE(this->Display->GetGlyphPointsNode(), points);
    QVERIFY(!child<qKSDLSliderWidget>(widget, "GlyphSpacingMm")->isEnabled());
    this->Display->SetAndObserveGlyphPointsNode(nullptr);
    // This also relies on the scene set at the start, because the slider stays disabled as long as
    // it has no scene.
    QVERIFY(child<qKSDLSliderWidget>(widget, "GlyphSpacingMm")->isEnabled());
  }

  //---------------------------------------------------------------------------
  void contourLevelsValidator_data()
  {
    // Only QValidator::Acceptable counts as acceptable; an Intermediate result is expected as
    // false, just like Invalid.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("acceptable");
    QTest::newRow("integers") << "1 2 3 4" << true;
    QTest::newRow("decimals") << "0.5 12.25" << true;
    QTest::newRow("trailing blank") << "1 2 " << true;
    QTest::newRow("letter for the point") << "1x5" << false;
    QTest::newRow("comma for the point") << "1,5" << false;
    QTest::newRow("letters") << "abc" << false;
  }
  void contourLevelsValidator()
  {
    QFETCH(QString, text);
    QFETCH(bool, acceptable);
    qKSDLTransformDisplayNodeWidget widget;
    widget.setKSDLScene(this->Scene);
    widget.setKSDLTransformNode(this->Transform);
    QLineEdit* levels = child<QLineEdit>(widget, "ContourLevelsMm");
    QVERIFY(levels->validator());
    // validate takes the cursor position by reference, so it needs a variable even though the test
    // does not look at it afterwards.
    int position = 0;
    QCOMPARE(levels->validator()->validate(text, position) == QValidator::Acceptable, acceptable);
  }

  //---------------------------------------------------------------------------
  void interactionOptions()
  {
    qKSDLTransformDisplayNodeWidget widget;
    widget.setKSDLScene(this->Scene);
    widget.setKSDLTransformNode(this->Transform);
    QPushButton* more = child<QPushButton>(widget, "ShowInteractionAdvancedOptionsButton");
    QVERIFY(!shown(widget, "InteractiveAdvancedOptions3DFrame"));
    // The button is checkable, and its toggled signal shows both frames at once.
    more->click();
    QVERIFY(shown(widget, "InteractiveAdvancedOptions3DFrame"));
    QVERIFY(shown(widget, "InteractiveAdvancedOptionsSliceFrame"));

    // 3D handles off: enables and components disabled, still showing the node.
    this->Display->SetEditorVisibility3D(false);
    QCheckBox* rotation = child<QCheckBox>(widget, "InteractiveRotation3DCheckBox");
    QVERIFY(!rotation->isEnabled());
    QCOMPARE(rotation->isChecked(), this->Display->GetEditorRotationEnabled());
    QVERIFY(!child<QCheckBox>(widget, "rotateX3DCheckBox")->isEnabled());
    // On, rotation off: its components disabled, its enable box not.
    this->Display->SetEditorVisibility3D(true);
    this->Display->SetEditorRotationEnabled(false);
    // The enable box must stay usable, otherwise rotation could not be switched on again from the
    // widget.
    QVERIFY(rotation->isEnabled());
    QVERIFY(!rotation->isChecked());
    QVERIFY(!child<QCheckBox>(widget, "rotateX3DCheckBox")->isEnabled());
    // Translation has a flag of its own, so switching rotation off leaves its components usable.
    QVERIFY(child<QCheckBox>(widget, "translateX3DCheckBox")->isEnabled());

    // Clicking X translation writes both translation blocks.
    const bool slice[4] = { false, true, false, true };
    this->Display->SetTranslationHandleComponentVisibilitySlice(slice);
    this->Display->SetEditorTranslationSliceEnabled(true);
    this->Display->SetEditorSliceIntersectionVisibility(true);
    QCheckBox* x3D = child<QCheckBox>(widget, "translateX3DCheckBox");
    // The expected value is the opposite of the state found here, so the test does not depend on
    // the node's default.
    const bool wasChecked = x3D->isChecked();
    x3D->click();
    QCOMPARE(this->Display->GetTranslationHandleComponentVisibility3D()[0], !wasChecked);
    for (int i = 0; i < 4; ++i)
    {
      // The slice block is written from the slice boxes, which the refresh had set to this
      // pattern, so it must come back unchanged.
      QCOMPARE(this->Display->GetTranslationHandleComponentVisibilitySlice()[i], slice[i]);
    }
    // The size slider writes the handle size.
    child<qKSDLSliderWidget>(widget, "interactionHandleScaleSlider")->setValue(12);
    QCOMPARE(this->Display->GetInteractionSizePercent(), 12.0);
    // The editor visibility check box.
    child<QCheckBox>(widget, "InteractionVisibleCheckBox")->click();
    // The editor starts invisible, so a single click turns it on.
    QVERIFY(this->Display->GetEditorVisibility());
  }

  //---------------------------------------------------------------------------
  void infoDisplacementAtCrosshair_data()
  {
    // The expected text is the complete label, with one decimal for each coordinate.
    QTest::addColumn<bool>("field");
    QTest::addColumn<QString>("expected");
    // A translation by (1.5, -2, 0) mm to parent.
    QTest::newRow("translation") << false << QString("Displacement vector  RAS: (1.5, -2.0, 0.0)");
    // A displacement field moving every point of the parent by (0, 0, 3):
    // its transform to parent moves the cursor by (0, 0, -3).
    QTest::newRow("displacement field") << true << QString("Displacement vector  RAS: (0.0, 0.0, -3.0)");
  }
  void infoDisplacementAtCrosshair()
  {
    QFETCH(bool, field);
    QFETCH(QString, expected);
    // Added before the widget gets its scene, because the widget looks for the crosshair when its
    // scene changes.
    auto* crosshair = vtkKSDLCrosshairNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLCrosshairNode"));
    vtkKSDLTransformNode* transform = this->Transform;
    if (field)
    {
      auto* grid = vtkKSDLGridTransformNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLGridTransformNode"));
      vtkNew<vtkImageData> image;
      image->SetDimensions(5, 5, 5);
      vtkNew<vtkDoubleArray> vectors;
      vectors->SetNumberOfComponents(3);
      // Five points along each axis make 5 * 5 * 5 = 125 vectors.
      vectors->SetNumberOfTuples(125);
      for (vtkIdType i = 0; i < 125; ++i)
      {
        // The same vector everywhere, so the result does not depend on interpolation or on where
        // in the grid the cursor lies.
        vectors->SetTuple3(i, 0.0, 0.0, 3.0);
      }
      image->GetPointData()->SetScalars(vectors);
      vtkNew<vtkMatrix4x4> gridToRAS;
      for (int i = 0; i < 3; ++i)
      {
        // Spacing 10 mm and origin -20 mm: index 0 lies at -20 and index 4 at 4 * 10 - 20 = 20, so
        // the cursor position (3, 4, -5) is inside the grid.
        gridToRAS->SetElement(i, i, 10.0);
        gridToRAS->SetElement(i, 3, -20.0);
      }
      QVERIFY(grid->SetDisplacementField(image, gridToRAS));
      transform = grid;
    }
    else
    {
      vtkNew<vtkMatrix4x4> matrix;
      // A new vtkMatrix4x4 is the identity, so setting two elements of the last column gives a
      // pure translation.
      matrix->SetElement(0, 3, 1.5);
      matrix->SetElement(1, 3, -2.0);
      this->Transform->SetMatrixTransformToParent(matrix);
    }
    qKSDLTransformInfoWidget widget;
    widget.setKSDLScene(this->Scene);
    widget.setKSDLTransformNode(transform);
    widget.show();
    // The label follows the cursor only while the widget is visible, so the window has to be up
    // before the cursor moves.
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QVERIFY(widget.isEnabled());
    QLabel* line = widget.findChild<QLabel*>("ViewerDisplacementVectorRAS");
    QLabel* toParent = widget.findChild<QLabel*>("TransformToParentInfoTextBrowser");
    QVERIFY(line && toParent);
    QCOMPARE(toParent->text(), QString::fromUtf8(transform->GetTransformToParentInfo()));
    // No valid cursor yet: nothing.
    QVERIFY(line->text().isEmpty());
    double position[3] = { 3.0, 4.0, -5.0 };
    crosshair->SetCursorPositionRAS(position);
    QCOMPARE(line->text(), expected);
    crosshair->SetCursorPositionInvalid();
    QVERIFY(line->text().isEmpty());

    // Hidden: cursor moves change nothing until the widget is shown again.
    widget.hide();
    crosshair->SetCursorPositionRAS(position);
    QVERIFY(line->text().isEmpty());
    widget.show();
    // Showing the widget brings the label up to date with the position that was set while it was
    // hidden.
    QCOMPARE(line->text(), expected);
    // Cleared: descriptions and displacement emptied, disabled.
    widget.setKSDLTransformNode(static_cast<vtkKSDLNode*>(nullptr));
    QVERIFY(!widget.isEnabled());
    QVERIFY(line->text().isEmpty());
    QVERIFY(toParent->text().isEmpty());
  }

  // Without a crosshair the displacement stays empty, but the description of the transform must
  // still appear.
  void infoWithoutCrosshair()
  {
    qKSDLTransformInfoWidget widget;
    widget.setKSDLScene(this->Scene);
    widget.setKSDLTransformNode(this->Transform);
    widget.show();
    QLabel* line = widget.findChild<QLabel*>("ViewerDisplacementVectorRAS");
    QVERIFY(line->text().isEmpty());
    QVERIFY(!widget.findChild<QLabel*>("TransformToParentInfoTextBrowser")->text().isEmpty());
    // The same scene again keeps the (absent) crosshair; a crosshair added
    // later is taken with the next scene.
    auto* crosshair = vtkKSDLCrosshairNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLCrosshairNode"));
    double position[3] = { 1, 2, 3 };
    crosshair->SetCursorPositionRAS(position);
    widget.setKSDLScene(this->Scene);
    widget.updateGeometry();
    QVERIFY(line->text().isEmpty());
    // Passing null first makes the next call a change of scene, so the crosshair is looked up
    // again. The transform stays bound meanwhile, and as its matrix is the identity the
    // displacement is zero.
    widget.setKSDLScene(nullptr);
    widget.setKSDLScene(this->Scene);
    QCOMPARE(line->text(), QString("Displacement vector  RAS: (0.0, 0.0, 0.0)"));
  }
};

// Supplies a main function with the QApplication that widgets need. The moc output is included
// after it because the Q_OBJECT class is declared in a .cxx file.
QTEST_MAIN(qTarnelTransformsModuleWidgetsTester)
#include "qTarnelTransformsModuleWidgetsTest.moc"
