// Tests of what the segment filter proxy, the "Show 3D" button and the
// segment editor widget publish to the meta-object system:
// their signals, slots, invokable operations and properties in order, with
// argument names, access, short forms and property flags, and the behaviour
// of the short forms and deprecated names.
#include "SegmentationWidgetsTestData.h"

#include "qKSDLSegmentationShow3DButton.h"
#include "qKSDLSegmentsModel.h"
#include "qKSDLSortFilterSegmentsProxyModel.h"
#include "qKSDLSegmentEditorWidget.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QtTest>

namespace
{
using namespace SegmentationWidgetsTestData;

/// One published entry: "signal", "public slot", "protected slot" or
/// "method" (invokable), then its signature and argument names.
QString Describe(const QMetaMethod& method)
{
  QString kind;
  switch (method.methodType())
  {
    case QMetaMethod::Signal: kind = "signal"; break;
    case QMetaMethod::Slot:
      kind = method.access() == QMetaMethod::Public      ? "public slot"
             : method.access() == QMetaMethod::Protected ? "protected slot"
                                                         : "private slot";
      break;
    // Slots and signals are handled above, so what arrives here is a function marked as invokable.
    default: kind = "method"; break;
  }
  QStringList names;
  // An unnamed parameter contributes an empty name. A slot with a single unnamed parameter
  // therefore ends in "[]", just like one without parameters: "public slot setLocked(bool) []".
  // Naming that parameter in the class changes the entry.
  for (const QByteArray& name : method.parameterNames())
  {
    names << QString::fromLatin1(name);
  }
  // methodSignature() is in normalized form: a parameter declared as const QString& appears as
  // QString, without spaces or parameter names. The return type is not part of it, so the tests
  // check that separately through typeName() where it matters.
  return kind + " " + QString::fromLatin1(method.methodSignature()) + " [" + names.join(",") + "]";
}

/// The class's own entries, in index order, after those of its base.
QStringList OwnMethods(const QMetaObject& meta)
{
  QStringList entries;
  // Starting at methodOffset() leaves out inherited entries such as destroyed() of QObject. The
  // meta-object lists signals first, then slots, then invokable methods, each group in declaration
  // order, so moving a declaration within its group changes the result too.
  for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
  {
    entries << Describe(meta.method(i));
  }
  return entries;
}

/// Each own property with its type; all must be readable, writable,
/// designable, scriptable and stored, without a notify signal.
QStringList OwnProperties(const QMetaObject& meta, QString* badFlags)
{
  QStringList entries;
  for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
  {
    const QMetaProperty property = meta.property(i);
    entries << QString::fromLatin1(property.typeName()) + " " + property.name();
    // One failing flag is enough to add the name, so the message tells which property differs but
    // not which flag. Names are appended to what the string already holds, so the caller has to
    // pass an empty one.
    if (!property.isReadable() || !property.isWritable() || !property.isDesignable() || !property.isScriptable() ||
        !property.isStored() || property.hasNotifySignal())
    {
      *badFlags += QString(property.name()) + " ";
    }
  }
  return entries;
}

// Compares entry by entry so that a failure names the index and both texts. QVERIFY2 returns from
// this helper only: it stops at the first difference, with the test marked as failed, and the
// calling test function still goes on to its next check.
void CompareLists(const QStringList& actual, const QStringList& expected)
{
  // Running to the longer of the two lengths catches surplus and absent entries alike. With 3
  // actual and 4 expected entries, index 3 reports "(missing)"; the other way round the expected
  // text is "(none)".
  for (int i = 0; i < std::max(actual.size(), expected.size()); ++i)
  {
    const QString a = i < actual.size() ? actual[i] : QString("(missing)");
    const QString e = i < expected.size() ? expected[i] : QString("(none)");
    QVERIFY2(a == e, qPrintable(QString("entry %1: %2, expected %3").arg(i).arg(a, e)));
  }
}
} // namespace

// QTestLib runs each private slot as a test function, in declaration order. They share no state:
// those that need a scene, model or widget create their own, and the others read only static
// meta-objects, so a test can be run alone. show3DButtonShortForm() also needs the example image
// in the directory named by ITK_EXAMPLES_DATA.
class qKSDLPublishedInterfacesTest : public QObject
{
  Q_OBJECT

private slots:
  void proxyEntries();
  void proxyShortForm();
  void show3DButtonEntries();
  void show3DButtonShortForm();
  void editorEntries();
  void editorProperties();
  void editorArgumentTypes();
  void editorTurnOffLightboxes();
  void editorDeprecatedProperty();
};

//----------------------------------------------------------------------------
void qKSDLPublishedInterfacesTest::proxyEntries()
{
  // The static meta-object is enough here, so no proxy has to be created.
  const QMetaObject& meta = qKSDLSortFilterSegmentsProxyModel::staticMetaObject;
  QCOMPARE(QString(meta.superClass()->className()), QString("QSortFilterProxyModel"));
  // A default argument makes moc publish an additional, shorter entry directly after the full one.
  // That is why indexFromSegmentID appears twice, with and without its column, although the class
  // needs only one declaration for it.
  CompareLists(OwnMethods(meta), QStringList() << "signal filterModified() []"
                                               << "public slot setFilterEnabled(bool) [filterEnabled]"
                                               << "public slot setNameFilter(QString) [filter]"
                                               << "public slot setTextFilter(QString) [filter]"
                                               << "method segmentationNode() []"
                                               << "method setHideSegments(QStringList) [segmentIDs]"
                                               << "method hideSegments() []"
                                               << "method showStatus(int) [status]"
                                               << "method segmentIDFromIndex(QModelIndex) [index]"
                                               << "method indexFromSegmentID(QString,int) [segmentID,column]"
                                               << "method indexFromSegmentID(QString) [segmentID]"
                                               << "method setShowStatus(int,bool) [status,shown]");
  QString badFlags;
  CompareLists(OwnProperties(meta, &badFlags), QStringList() << "bool filterEnabled"
                                                             << "QString nameFilter"
                                                             << "QString textFilter");
  QVERIFY2(badFlags.isEmpty(), qPrintable(badFlags));
  // The counts include the base classes, so subtracting the offset leaves what the class itself
  // adds: no enumerations here and no class info in the next check.
  QCOMPARE(meta.enumeratorCount() - meta.enumeratorOffset(), 0);
  QCOMPARE(meta.classInfoCount() - meta.classInfoOffset(), 0);
  // indexOfSignal() returns an index counted from the root class. Less the offset it is the
  // position within this class, 0 being the first entry; an unknown signal gives -1 and so can't
  // pass.
  QCOMPARE(meta.indexOfSignal("filterModified()") - meta.methodOffset(), 0);
  // Node arguments are published by type name only.
  const QMetaMethod segmentationNode = meta.method(meta.indexOfMethod("segmentationNode()"));
  // For a method, typeName() is the return type, which the entry list above does not show.
  QCOMPARE(QString(segmentationNode.typeName()), QString("vtkKSDLSegmentationNode*"));
}

void qKSDLPublishedInterfacesTest::proxyShortForm()
{
  // Declared before the model and the proxy so that it is destroyed after them: locals go in
  // reverse order, and the node made below is held here only by a raw pointer.
  vtkSmartPointer<vtkKSDLScene> scene = vtkSmartPointer<vtkKSDLScene>::New();
  vtkKSDLSegmentationNode* node =
    vtkKSDLSegmentationNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Node"));
  node->CreateDefaultDisplayNodes();
  node->GetSegmentation()->AddEmptySegment("first", "First");
  node->GetSegmentation()->AddEmptySegment("second", "Second");
  qKSDLSegmentsModel model;
  model.setSegmentationNode(node);
  qKSDLSortFilterSegmentsProxyModel proxy;
  proxy.setSourceModel(&model);
  // The short form passes column 0.
  QModelIndex index;
  // With a single argument the lookup finds only the shorter entry, "indexFromSegmentID(QString)".
  // invokeMethod() returns false when no entry matches, so this fails if the default argument is
  // dropped from the class.
  QVERIFY(QMetaObject::invokeMethod(&proxy, "indexFromSegmentID", Q_RETURN_ARG(QModelIndex, index),
    Q_ARG(QString, QString("second"))));
  QVERIFY(index.isValid());
  // "second" was added after "first", and no filter has been set on the proxy yet, so it is
  // expected in row 1.
  QCOMPARE(index.row(), 1);
  QCOMPARE(index.column(), 0);
  // Passing the column selects the two-argument entry; the column of the result shows that the
  // value gets through.
  QVERIFY(QMetaObject::invokeMethod(&proxy, "indexFromSegmentID", Q_RETURN_ARG(QModelIndex, index),
    Q_ARG(QString, QString("second")), Q_ARG(int, model.nameColumn())));
  QCOMPARE(index.column(), model.nameColumn());
  // Properties go through their accessors.
  QVERIFY(proxy.setProperty("textFilter", "Sec"));
  QCOMPARE(proxy.textFilter(), QString("Sec"));
}

//----------------------------------------------------------------------------
void qKSDLPublishedInterfacesTest::show3DButtonEntries()
{
  const QMetaObject& meta = qKSDLSegmentationShow3DButton::staticMetaObject;
  QCOMPARE(QString(meta.superClass()->className()), QString("ctkMenuButton"));
  // Slots keep their declaration order whatever their access, which is why a public slot follows
  // the protected ones. onToggled() without arguments is the short form of the entry before it.
  CompareLists(OwnMethods(meta),
    QStringList() << "public slot setSegmentationNode(vtkKSDLSegmentationNode*) [node]"
                  << "public slot setLocked(bool) []"
                  << "protected slot onToggled(bool) [toggled]"
                  << "protected slot onToggled() []"
                  << "protected slot onEnableSurfaceSmoothingToggled(bool) [smoothingEnabled]"
                  << "protected slot onEnableSurfaceNetsToggled(bool) [surfaceNetsEnabled]"
                  << "protected slot onEnableSurfaceNetsSmoothingToggled(bool) [surfaceNetsSmoothingEnabled]"
                  << "protected slot onSurfaceSmoothingFactorChanged(double) [newSmoothingFactor]"
                  << "public slot updateWidgetFromKSDL() []"
                  << "method segmentationNode() []");
  QString badFlags;
  CompareLists(OwnProperties(meta, &badFlags), QStringList() << "bool locked");
  QVERIFY2(badFlags.isEmpty(), qPrintable(badFlags));
  // No node argument type is registered.
  const QMetaMethod setNode = meta.method(meta.indexOfSlot("setSegmentationNode(vtkKSDLSegmentationNode*)"));
  // UnknownType means that the meta-object system knows the argument by name only. Direct calls
  // work without registration, but a queued connection could not carry such an argument.
  QCOMPARE(setNode.parameterType(0), int(QMetaType::UnknownType));
}

void qKSDLPublishedInterfacesTest::show3DButtonShortForm()
{
  vtkSmartPointer<vtkKSDLScene> scene = vtkSmartPointer<vtkKSDLScene>::New();
  vtkKSDLScalarVolumeNode* volume = ReadVolume(scene);
  // Has to come before MakeSegmentation(), which uses the volume without testing it for null.
  // ReadVolume() returns null when the file can't be read or holds fewer than 1000 points.
  QVERIFY2(volume, "the T1 fixture image reads");
  // Only needed because MakeSegmentation() fills it in; this test does not look at the counts.
  vtkIdType voxels[RegionCount];
  vtkKSDLSegmentationNode* node = MakeSegmentation(scene, volume, voxels);
  QVERIFY(node);
  qKSDLSegmentationShow3DButton button;
  button.setSegmentationNode(node);
  // The segments start with a binary labelmap only. Checking this first makes sure that the
  // surface found below comes from the slot.
  QVERIFY(!node->GetSegmentation()->ContainsRepresentation("Closed surface"));
  // Without its argument the toggle slot acts as switched on.
  QVERIFY(QMetaObject::invokeMethod(&button, "onToggled"));
  QVERIFY(node->GetSegmentation()->ContainsRepresentation("Closed surface"));
  // Passing false takes the full entry and has to remove the surface again, which shows that the
  // argument is not replaced by the default.
  QVERIFY(QMetaObject::invokeMethod(&button, "onToggled", Q_ARG(bool, false)));
  QVERIFY(!node->GetSegmentation()->ContainsRepresentation("Closed surface"));
  QVERIFY(button.setProperty("locked", true));
  QVERIFY(button.locked());
}

//----------------------------------------------------------------------------
void qKSDLPublishedInterfacesTest::editorEntries()
{
  const QMetaObject& meta = qKSDLSegmentEditorWidget::staticMetaObject;
  QCOMPARE(QString(meta.superClass()->className()), QString("qKSDLWidget"));
  QStringList expected;
  // The names in brackets come from the declarations: only the first signal names its parameter,
  // the other three leave theirs unnamed. The order matters, as the index of the last one is
  // checked again at the end.
  expected << "signal currentSegmentIDChanged(QString) [segmentID]"
           << "signal sourceVolumeNodeChanged(vtkKSDLVolumeNode*) []"
           << "signal masterVolumeNodeChanged(vtkKSDLVolumeNode*) []"
           << "signal segmentationNodeChanged(vtkKSDLSegmentationNode*) []";
  // Trailing default arguments are dropped one at a time. showSourceVolumeInSliceViewers has two
  // of them and so takes three entries: (bool,bool), (bool) and (). A new default argument in the
  // class needs a further entry here, directly after the longer form.
  const char* publicSlots[] = { "setKSDLScene(vtkKSDLScene*) [newScene]",
    "setKSDLSegmentEditorNode(vtkKSDLSegmentEditorNode*) [newSegmentEditorNode]", "updateWidgetFromKSDL() []",
    "setSegmentationNode(vtkKSDLNode*) [node]", "setSegmentationNodeID(QString) [nodeID]",
    "setSourceVolumeNode(vtkKSDLNode*) [node]", "setSourceVolumeNodeID(QString) [nodeID]",
    "setMasterVolumeNode(vtkKSDLNode*) [node]", "setMasterVolumeNodeID(QString) [nodeID]",
    "setCurrentSegmentID(QString) [segmentID]", "setActiveEffectByName(QString) [effectName]", "saveStateForUndo() []",
    "updateVolume(void*,bool&) [volumePtr,success]", "setSegmentationNodeSelectorVisible(bool) []",
    "setSourceVolumeNodeSelectorVisible(bool) []", "setAutoShowSourceVolumeNode(bool) []",
    "setMaskingSectionVisible(bool) []", "setSpecifyGeometryButtonVisible(bool) []", "setShow3DButtonVisible(bool) []",
    "setAddRemoveSegmentButtonsVisible(bool) []", "setSwitchToSegmentationsButtonVisible(bool) []",
    "setUndoEnabled(bool) []", "setMaximumNumberOfUndoStates(int) []", "setReadOnly(bool) [aReadOnly]",
    "toggleSourceVolumeIntensityMaskEnabled() []", "setMasterVolumeNodeSelectorVisible(bool) [visible]",
    "setAutoShowMasterVolumeNode(bool) [autoShow]", "toggleMasterVolumeIntensityMaskEnabled() []", "undo() []",
    "redo() []", "installKeyboardShortcuts(QWidget*) [parent]", "installKeyboardShortcuts() []",
    "uninstallKeyboardShortcuts() []", "turnOffLightboxes() []", "hideLabelLayer() []",
    "setEffectButtonStyle(Qt::ToolButtonStyle) [toolButtonStyle]", "setEffectColumnCount(int) [columnCount]",
    "updateEffectList() []", "showSourceVolumeInSliceViewers(bool,bool) [forceShowInBackground,fitSlice]",
    "showSourceVolumeInSliceViewers(bool) [forceShowInBackground]", "showSourceVolumeInSliceViewers() []",
    "showMasterVolumeInSliceViewers(bool,bool) [forceShowInBackground,fitSlice]",
    "showMasterVolumeInSliceViewers(bool) [forceShowInBackground]", "showMasterVolumeInSliceViewers() []",
    "rotateSliceViewsToSegmentation() []", "setInteractionNode(vtkKSDLInteractionNode*) [interactionNode]",
    "selectPreviousSegment() []", "selectNextSegment() []", "selectSegmentAtOffset(int) [offset]", "jumpSlices() []",
    "setJumpToSelectedSegmentEnabled(bool) [enable]" };
  for (const char* slot : publicSlots)
  {
    expected << QString("public slot ") + slot;
  }
  // Kept apart from the public ones only for the prefix. As slots are published in declaration
  // order, this works as long as the class declares its public slots before its protected ones.
  const char* protectedSlots[] = { "onSegmentationNodeChanged(vtkKSDLNode*) [node]",
    "onSourceVolumeNodeChanged(vtkKSDLNode*) [node]",
    "onSegmentSelectionChanged(QItemSelection,QItemSelection) [selected,deselected]", "onInteractionNodeModified() []",
    "onEffectButtonClicked(QAbstractButton*) [button]", "onSelectEffectShortcut() []", "onSelectSegmentShortcut() []",
    "onAddSegment() []", "onRemoveSegment() []", "onSwitchToSegmentations() []", "onCreateSurfaceToggled(bool) [on]",
    "onSegmentAddedRemoved() []", "onSourceVolumeImageDataModified() []", "onLayoutChanged(int) [layoutIndex]",
    "onSegmentationDisplayModified() []", "onMaskModeChanged(int) []",
    "onSourceVolumeIntensityMaskChecked(bool) [checked]",
    "onSourceVolumeIntensityMaskRangeChanged(double,double) [low,high]", "onOverwriteModeChanged(int) []",
    "onKSDLSceneEndCloseEvent() []", "onKSDLSceneEndBatchProcessEvent() []", "initializeParameterSetNode() []",
    "updateUndoRedoButtonsState() []", "onSegmentationHistoryChanged() []", "onImportExportActionClicked() []",
    "onExportToFilesActionClicked() []", "onExportToColorTableActionClicked() []", "updateMaskingSection() []",
    "updateSliceRotateWarningButtonVisibility() []", "showSegmentationGeometryDialog() []", "pauseRender() []",
    "resumeRender() []" };
  for (const char* slot : protectedSlots)
  {
    expected << QString("protected slot ") + slot;
  }
  // Invokable methods come after all slots in the meta-object, so this block has to be appended
  // last.
  const char* methods[] = { "ksdlSegmentEditorNode() []", "segmentationNode() []", "segmentationNodeID() []",
    "sourceVolumeNode() []", "sourceVolumeNodeID() []", "masterVolumeNode() []", "masterVolumeNodeID() []",
    "currentSegmentID() []", "activeEffect() []", "setActiveEffect(qTarnelSegmentEditorAbstractEffect*) [effect]",
    "effectByName(QString) [name]", "availableEffectNames() []", "setEffectNameOrder(QStringList) [effectNames]",
    "effectNameOrder() []", "effectCount() []", "effectByIndex(int) [index]", "setupViewObservations() []",
    "removeViewObservations() []",
    "segmentationNodeSelectorAddAttribute(QString,QString,QVariant) [nodeType,attributeName,attributeValue]",
    "segmentationNodeSelectorAddAttribute(QString,QString) [nodeType,attributeName]",
    "segmentationNodeSelectorRemoveAttribute(QString,QString) [nodeType,attributeName]",
    "sourceVolumeNodeSelectorAddAttribute(QString,QString,QVariant) [nodeType,attributeName,attributeValue]",
    "sourceVolumeNodeSelectorAddAttribute(QString,QString) [nodeType,attributeName]",
    "sourceVolumeNodeSelectorRemoveAttribute(QString,QString) [nodeType,attributeName]",
    "masterVolumeNodeSelectorAddAttribute(QString,QString,QVariant) [nodeType,attributeName,attributeValue]",
    "masterVolumeNodeSelectorAddAttribute(QString,QString) [nodeType,attributeName]",
    "masterVolumeNodeSelectorRemoveAttribute(QString,QString) [nodeType,attributeName]", "interactionNode() []",
    "setEffectCursor(qTarnelSegmentEditorAbstractEffect*) [effect]" };
  for (const char* method : methods)
  {
    expected << QString("method ") + method;
  }
  // Checks the lists above rather than the class: 4 signals, 51 public and 32 protected slots
  // (83), and 29 methods. An entry lost while editing these lists is thus reported as a wrong
  // total before the entries are compared. The numbers have to be adjusted along with the lists.
  QCOMPARE(expected.size(), 4 + 83 + 29);
  CompareLists(OwnMethods(meta), expected);
  // The return type is no part of the entry text, so the bool that editorTurnOffLightboxes() reads
  // back is checked here.
  const QMetaMethod lightboxes = meta.method(meta.indexOfSlot("turnOffLightboxes()"));
  QCOMPARE(QString(lightboxes.typeName()), QString("bool"));
  // Counted from 0 within the class, so 3 is the last of the four signals.
  QCOMPARE(meta.indexOfSignal("segmentationNodeChanged(vtkKSDLSegmentationNode*)") - meta.methodOffset(), 3);
}

void qKSDLPublishedInterfacesTest::editorProperties()
{
  QString badFlags;
  // Properties are compared in declaration order. The deprecated "master" names are still
  // published and sit between the others, so they can't be moved or dropped without changing this
  // list.
  CompareLists(OwnProperties(qKSDLSegmentEditorWidget::staticMetaObject, &badFlags),
    QStringList() << "bool segmentationNodeSelectorVisible"
                  << "bool sourceVolumeNodeSelectorVisible"
                  << "bool maskingSectionVisible"
                  << "bool specifyGeometryButtonVisible"
                  << "bool show3DButtonVisible"
                  << "bool addRemoveSegmentButtonsVisible"
                  << "bool autoShowSourceVolumeNode"
                  << "bool masterVolumeNodeSelectorVisible"
                  << "bool autoShowMasterVolumeNode"
                  << "bool switchToSegmentationsButtonVisible"
                  << "bool undoEnabled"
                  << "int maximumNumberOfUndoStates"
                  << "bool readOnly"
                  << "Qt::ToolButtonStyle effectButtonStyle"
                  << "int effectColumnCount"
                  << "bool unorderedEffectsVisible"
                  << "QString defaultTerminologyEntrySettingsKey"
                  << "QString defaultTerminologyEntry"
                  << "bool jumpToSelectedSegmentEnabled");
  QVERIFY2(badFlags.isEmpty(), qPrintable(badFlags));
  const QMetaObject& meta = qKSDLSegmentEditorWidget::staticMetaObject;
  QCOMPARE(meta.enumeratorCount() - meta.enumeratorOffset(), 0);
  QCOMPARE(meta.classInfoCount() - meta.classInfoOffset(), 0);
}

void qKSDLPublishedInterfacesTest::editorArgumentTypes()
{
  const QMetaObject& meta = qKSDLSegmentEditorWidget::staticMetaObject;
  // indexOfSlot() needs the normalized signature, exactly as written in the entry lists; extra
  // spaces or a parameter name would give -1.
  const QMetaMethod install = meta.method(meta.indexOfSlot("installKeyboardShortcuts(QWidget*)"));
  // QWidget* is known to the meta-type system, unlike the two pointer types below, which are
  // expected to be published by name only.
  QCOMPARE(install.parameterType(0), qMetaTypeId<QWidget*>());
  const QMetaMethod setNode = meta.method(meta.indexOfSlot("setSegmentationNode(vtkKSDLNode*)"));
  QCOMPARE(setNode.parameterType(0), int(QMetaType::UnknownType));
  const QMetaMethod effectClicked = meta.method(meta.indexOfSlot("onEffectButtonClicked(QAbstractButton*)"));
  QCOMPARE(effectClicked.parameterType(0), int(QMetaType::UnknownType));
}

void qKSDLPublishedInterfacesTest::editorTurnOffLightboxes()
{
  qKSDLSegmentEditorWidget editor;
  // Starts as true so that the false checked at the end can only have come from the call.
  bool result = true;
  // Has to precede the call that emits the warning. The test also fails if the message never
  // appears, and this overload compares the whole text, so the string must match the widget's
  // wording letter by letter.
  QTest::ignoreMessage(QtWarningMsg, "qKSDLSegmentEditorWidget::turnOffLightboxes is deprecated and it not needed.");
  QVERIFY(QMetaObject::invokeMethod(&editor, "turnOffLightboxes", Q_RETURN_ARG(bool, result)));
  QVERIFY(!result);
}

void qKSDLPublishedInterfacesTest::editorDeprecatedProperty()
{
  qKSDLSegmentEditorWidget editor;
  // Switched on first, so that the false found at the end is the effect of the deprecated property
  // and not a state the widget already had.
  editor.setSourceVolumeNodeSelectorVisible(true);
  // A regular expression needs to match only part of the message, so the rest of the warning may
  // change without affecting this test.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("setMasterVolumeNodeSelectorVisible is deprecated"));
  QVERIFY(editor.setProperty("masterVolumeNodeSelectorVisible", false));
  // Written through the old name and read through the new one, which shows that both properties
  // act on the same selector.
  QVERIFY(!editor.sourceVolumeNodeSelectorVisible());
}

// With Qt Widgets in use this creates a QApplication before the tests run, which the button and
// the editor need as widgets. The .moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_MAIN(qKSDLPublishedInterfacesTest)
#include "qKSDLPublishedInterfacesTest.moc"
