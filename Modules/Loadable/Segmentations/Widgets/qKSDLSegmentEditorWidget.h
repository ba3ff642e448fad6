/*
 * Ties a Qt panel to a segment editor node, which holds the choice of effect. A request for an
 * effect, from a button or a script, writes its name to that node; updateEffectsSectionFromKSDL
 * reads the name back, swaps the effects and checks the matching button. While an effect is
 * active, observers on the views hand mouse, keyboard and view changes to the static
 * processEvents, which passes them on to it. State sits behind d_ptr, so the panel's data members
 * do not appear here. A segment editor node has to be set before an effect can be chosen.
 */
#ifndef qKSDLSegmentEditorWidget_h
#define qKSDLSegmentEditorWidget_h

#include "qTarnelSegmentationsModuleWidgetsExport.h"

#include <qKSDLWidget.h>

#include <ctkVTKObject.h>

#include <QScopedPointer>
#include <QStringList>
#include <QVariant>

// Argument types are only declared here: of them, the published interface
// registers the QWidget pointer alone.
class QAbstractButton;
class QItemSelection;
class qKSDLSegmentEditorWidgetPrivate;
class qTarnelSegmentEditorAbstractEffect;
class vtkKSDLInteractionNode;
class vtkKSDLNode;
class vtkKSDLScene;
class vtkKSDLSegmentEditorNode;
class vtkKSDLSegmentationNode;
class vtkKSDLVolumeNode;
class qTarnelAbstractModuleWidget;
class vtkObject;
class vtkTarnelSegmentEditorLogic;

/// \brief The segment editor panel: a segmentation, its source volume, the
/// segments table and the editor effects that modify the segments.
///
/// Scripts and connections made by signature reach the editor through the
/// signals, slots, invokable operations and properties declared here, in
/// this order and with these argument names. Every name that says "master"
/// is the older name of the one that says "source": it logs a deprecation
/// warning and forwards. masterVolumeNodeChanged is emitted right after
/// sourceVolumeNodeChanged, with the same node.
class QTARNELSEGMENTATIONSMODULEWIDGETS_EXPORT qKSDLSegmentEditorWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(
    bool segmentationNodeSelectorVisible READ segmentationNodeSelectorVisible WRITE setSegmentationNodeSelectorVisible)
  Q_PROPERTY(
    bool sourceVolumeNodeSelectorVisible READ sourceVolumeNodeSelectorVisible WRITE setSourceVolumeNodeSelectorVisible)
  Q_PROPERTY(bool maskingSectionVisible READ maskingSectionVisible WRITE setMaskingSectionVisible)
  Q_PROPERTY(bool specifyGeometryButtonVisible READ specifyGeometryButtonVisible WRITE setSpecifyGeometryButtonVisible)
  Q_PROPERTY(bool show3DButtonVisible READ show3DButtonVisible WRITE setShow3DButtonVisible)
  Q_PROPERTY(
    bool addRemoveSegmentButtonsVisible READ addRemoveSegmentButtonsVisible WRITE setAddRemoveSegmentButtonsVisible)
  Q_PROPERTY(bool autoShowSourceVolumeNode READ autoShowSourceVolumeNode WRITE setAutoShowSourceVolumeNode)
  Q_PROPERTY(
    bool masterVolumeNodeSelectorVisible READ masterVolumeNodeSelectorVisible WRITE setMasterVolumeNodeSelectorVisible)
  Q_PROPERTY(bool autoShowMasterVolumeNode READ autoShowMasterVolumeNode WRITE setAutoShowMasterVolumeNode)
  Q_PROPERTY(bool switchToSegmentationsButtonVisible READ switchToSegmentationsButtonVisible WRITE
      setSwitchToSegmentationsButtonVisible)
  Q_PROPERTY(bool undoEnabled READ undoEnabled WRITE setUndoEnabled)
  Q_PROPERTY(int maximumNumberOfUndoStates READ maximumNumberOfUndoStates WRITE setMaximumNumberOfUndoStates)
  Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly)
  Q_PROPERTY(Qt::ToolButtonStyle effectButtonStyle READ effectButtonStyle WRITE setEffectButtonStyle)
  Q_PROPERTY(int effectColumnCount READ effectColumnCount WRITE setEffectColumnCount)
  Q_PROPERTY(bool unorderedEffectsVisible READ unorderedEffectsVisible WRITE setUnorderedEffectsVisible)
  Q_PROPERTY(QString defaultTerminologyEntrySettingsKey READ defaultTerminologyEntrySettingsKey WRITE
      setDefaultTerminologyEntrySettingsKey)
  Q_PROPERTY(QString defaultTerminologyEntry READ defaultTerminologyEntry WRITE setDefaultTerminologyEntry)
  Q_PROPERTY(bool jumpToSelectedSegmentEnabled READ jumpToSelectedSegmentEnabled WRITE setJumpToSelectedSegmentEnabled)

public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLSegmentEditorWidget(QWidget* parent = nullptr);
  // Declared here and defined where the private class is complete: QScopedPointer cannot delete a
  // type that is merely forward declared, as it is in this header.
  ~qKSDLSegmentEditorWidget() override;

  Q_INVOKABLE vtkKSDLSegmentEditorNode* ksdlSegmentEditorNode() const;
  Q_INVOKABLE vtkKSDLNode* segmentationNode() const;
  Q_INVOKABLE QString segmentationNodeID() const;
  Q_INVOKABLE vtkKSDLNode* sourceVolumeNode() const;
  Q_INVOKABLE QString sourceVolumeNodeID() const;
  /// Deprecated: sourceVolumeNode.
  Q_INVOKABLE vtkKSDLNode* masterVolumeNode() const;
  /// Deprecated: sourceVolumeNodeID.
  Q_INVOKABLE QString masterVolumeNodeID() const;
  Q_INVOKABLE QString currentSegmentID() const;
  // Null while no effect is active. The value changes at the end of updateEffectsSectionFromKSDL,
  // so code that runs inside an effect's activate() still gets the previous effect here.
  Q_INVOKABLE qTarnelSegmentEditorAbstractEffect* activeEffect() const;
  // Writes the effect's name to the segment editor node and does no switching itself. Null stores
  // an empty name, which stands for no effect.
  Q_INVOKABLE void setActiveEffect(qTarnelSegmentEditorAbstractEffect* effect);
  // The match is exact and case-sensitive; an empty or unknown name gives null.
  Q_INVOKABLE qTarnelSegmentEditorAbstractEffect* effectByName(QString name);
  // Lists the loaded effects in loading order, including those whose buttons are hidden, so
  // neither its order nor its length has to agree with effectByIndex.
  Q_INVOKABLE QStringList availableEffectNames();
  // Names that match no loaded effect are skipped when the buttons are laid out, so the list may
  // name effects that are not there.
  Q_INVOKABLE void setEffectNameOrder(const QStringList& effectNames);
  Q_INVOKABLE QStringList effectNameOrder() const;
  // Counts the items in the button grid, with the button for no effect among them: three visible
  // effects give 4. Hidden effects are not counted.
  Q_INVOKABLE int effectCount();
  // Index 0 is the button for no effect and gives null, as does an index out of range; a loop over
  // the effects has to skip null rather than stop at it.
  Q_INVOKABLE qTarnelSegmentEditorAbstractEffect* effectByIndex(int index);
  // May be called repeatedly, since it drops the earlier observations first. It covers the views
  // that can display the segmentation at the time of the call, so a later change of views needs
  // another call.
  Q_INVOKABLE void setupViewObservations();
  Q_INVOKABLE void removeViewObservations();
  // Without the last argument the value arrives as an invalid QVariant, which differs from an
  // empty string.
  Q_INVOKABLE void segmentationNodeSelectorAddAttribute(const QString& nodeType, const QString& attributeName,
    const QVariant& attributeValue = QVariant());
  Q_INVOKABLE void segmentationNodeSelectorRemoveAttribute(const QString& nodeType, const QString& attributeName);
  Q_INVOKABLE void sourceVolumeNodeSelectorAddAttribute(const QString& nodeType, const QString& attributeName,
    const QVariant& attributeValue = QVariant());
  Q_INVOKABLE void sourceVolumeNodeSelectorRemoveAttribute(const QString& nodeType, const QString& attributeName);
  /// Deprecated: sourceVolumeNodeSelectorAddAttribute.
  Q_INVOKABLE void masterVolumeNodeSelectorAddAttribute(const QString& nodeType, const QString& attributeName,
    const QVariant& attributeValue = QVariant());
  /// Deprecated: sourceVolumeNodeSelectorRemoveAttribute.
  Q_INVOKABLE void masterVolumeNodeSelectorRemoveAttribute(const QString& nodeType, const QString& attributeName);
  Q_INVOKABLE vtkKSDLInteractionNode* interactionNode() const;
  // Changes cursors in the views and leaves the active effect as it is. Null gives the views their
  // plain cursor back.
  Q_INVOKABLE void setEffectCursor(qTarnelSegmentEditorAbstractEffect* effect);

  bool segmentationNodeSelectorVisible() const;
  bool sourceVolumeNodeSelectorVisible() const;
  bool maskingSectionVisible() const;
  bool specifyGeometryButtonVisible() const;
  bool show3DButtonVisible() const;
  bool addRemoveSegmentButtonsVisible() const;
  bool autoShowSourceVolumeNode() const;
  /// Deprecated: sourceVolumeNodeSelectorVisible.
  bool masterVolumeNodeSelectorVisible() const;
  /// Deprecated: autoShowSourceVolumeNode.
  bool autoShowMasterVolumeNode() const;
  bool switchToSegmentationsButtonVisible() const;
  bool undoEnabled() const;
  int maximumNumberOfUndoStates() const;
  bool readOnly() const;
  Qt::ToolButtonStyle effectButtonStyle() const;
  // Zero or a negative count puts all buttons in one row.
  int effectColumnCount() const;
  bool unorderedEffectsVisible() const;
  // Governs the effects that the name order does not mention: when on, they follow the ordered
  // ones; when off, they get no visible button but can still be activated by name.
  void setUnorderedEffectsVisible(bool visible);
  QString defaultTerminologyEntrySettingsKey() const;
  void setDefaultTerminologyEntrySettingsKey(const QString& terminologyEntrySettingsKey);
  QString defaultTerminologyEntry();
  void setDefaultTerminologyEntry(const QString& terminologyEntry);
  bool jumpToSelectedSegmentEnabled() const;

  /// The widget's own segment editor logic, which does all editing work.
  vtkTarnelSegmentEditorLogic* segmentEditorLogic() const;
  /// Makes the binary labelmap the segmentation's source representation,
  /// asking the user first when that needs a conversion; false when it is not.
  bool setSourceRepresentationToBinaryLabelmap();
  /// Shows the Segmentations module; its panel, or null.
  static qTarnelAbstractModuleWidget* switchToSegmentationsModule();
  /// Applies the active effect the segment editor node names.
  void updateEffectsSectionFromKSDL();
  /// Callback of the view observers: hands the events to the active effect.
  static void processEvents(vtkObject* caller, unsigned long eid, void* clientData, void* callData);

signals:
  void currentSegmentIDChanged(const QString& segmentID);
  void sourceVolumeNodeChanged(vtkKSDLVolumeNode*);
  /// Deprecated name: emitted right after sourceVolumeNodeChanged.
  void masterVolumeNodeChanged(vtkKSDLVolumeNode*);
  void segmentationNodeChanged(vtkKSDLSegmentationNode*);

public slots:
  void setKSDLScene(vtkKSDLScene* newScene) override;
  void setKSDLSegmentEditorNode(vtkKSDLSegmentEditorNode* newSegmentEditorNode);
  virtual void updateWidgetFromKSDL();
  void setSegmentationNode(vtkKSDLNode* node);
  void setSegmentationNodeID(const QString& nodeID);
  void setSourceVolumeNode(vtkKSDLNode* node);
  void setSourceVolumeNodeID(const QString& nodeID);
  /// Deprecated: setSourceVolumeNode.
  void setMasterVolumeNode(vtkKSDLNode* node);
  /// Deprecated: setSourceVolumeNodeID.
  void setMasterVolumeNodeID(const QString& nodeID);
  void setCurrentSegmentID(const QString& segmentID);
  // Handed to the effects as a SLOT() string together with updateVolume and saveStateForUndo. The
  // compiler does not check such strings, so a changed name or argument type shows up at run time.
  void setActiveEffectByName(QString effectName);
  void saveStateForUndo();
  /// Published to scripts with a raw address: never to be reached from
  /// untrusted input.
  void updateVolume(void* volumePtr, bool& success);
  void setSegmentationNodeSelectorVisible(bool);
  void setSourceVolumeNodeSelectorVisible(bool);
  void setAutoShowSourceVolumeNode(bool);
  void setMaskingSectionVisible(bool);
  void setSpecifyGeometryButtonVisible(bool);
  void setShow3DButtonVisible(bool);
  void setAddRemoveSegmentButtonsVisible(bool);
  void setSwitchToSegmentationsButtonVisible(bool);
  void setUndoEnabled(bool);
  void setMaximumNumberOfUndoStates(int);
  void setReadOnly(bool aReadOnly);
  void toggleSourceVolumeIntensityMaskEnabled();
  /// Deprecated: setSourceVolumeNodeSelectorVisible.
  void setMasterVolumeNodeSelectorVisible(bool visible);
  /// Deprecated: setAutoShowSourceVolumeNode.
  void setAutoShowMasterVolumeNode(bool autoShow);
  /// Deprecated: toggleSourceVolumeIntensityMaskEnabled.
  void toggleMasterVolumeIntensityMaskEnabled();
  void undo();
  void redo();
  void installKeyboardShortcuts(QWidget* parent = nullptr);
  void uninstallKeyboardShortcuts();
  /// Deprecated: logs a warning and returns false.
  bool turnOffLightboxes();
  void hideLabelLayer();
  // Restyles the effect buttons and the undo and redo buttons that exist; buttons created later
  // take the stored style.
  void setEffectButtonStyle(Qt::ToolButtonStyle toolButtonStyle);
  void setEffectColumnCount(int columnCount);
  // Can be called again after more effects are registered: existing buttons are kept, new effects
  // get theirs, and the grid is laid out afresh.
  void updateEffectList();
  void showSourceVolumeInSliceViewers(bool forceShowInBackground = false, bool fitSlice = false);
  /// Deprecated: showSourceVolumeInSliceViewers.
  void showMasterVolumeInSliceViewers(bool forceShowInBackground = false, bool fitSlice = false);
  void rotateSliceViewsToSegmentation();
  void setInteractionNode(vtkKSDLInteractionNode* interactionNode);
  void selectPreviousSegment();
  void selectNextSegment();
  void selectSegmentAtOffset(int offset);
  void jumpSlices();
  void setJumpToSelectedSegmentEnabled(bool enable);

protected slots:
  void onSegmentationNodeChanged(vtkKSDLNode* node);
  void onSourceVolumeNodeChanged(vtkKSDLNode* node);
  void onSegmentSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
  void onInteractionNodeModified();
  // Finds the effect through the button's "Effect" property, so a button added to the group needs
  // that property to select anything.
  void onEffectButtonClicked(QAbstractButton* button);
  void onSelectEffectShortcut();
  void onSelectSegmentShortcut();
  void onAddSegment();
  void onRemoveSegment();
  void onSwitchToSegmentations();
  void onCreateSurfaceToggled(bool on);
  void onSegmentAddedRemoved();
  void onSourceVolumeImageDataModified();
  void onLayoutChanged(int layoutIndex);
  void onSegmentationDisplayModified();
  void onMaskModeChanged(int);
  void onSourceVolumeIntensityMaskChecked(bool checked);
  void onSourceVolumeIntensityMaskRangeChanged(double low, double high);
  void onOverwriteModeChanged(int);
  void onKSDLSceneEndCloseEvent();
  void onKSDLSceneEndBatchProcessEvent();
  void initializeParameterSetNode();
  void updateUndoRedoButtonsState();
  void onSegmentationHistoryChanged();
  void onImportExportActionClicked();
  void onExportToFilesActionClicked();
  void onExportToColorTableActionClicked();
  void updateMaskingSection();
  // Runs after the view observations are set up, after a confirmed conversion to binary labelmap,
  // and whenever an observed slice orientation matrix changes.
  void updateSliceRotateWarningButtonVisibility();
  void showSegmentationGeometryDialog();
  void pauseRender();
  void resumeRender();

protected:
  // The scoped pointer deletes the private object with the widget. It is protected, so a subclass
  // can reach it.
  QScopedPointer<qKSDLSegmentEditorWidgetPrivate> d_ptr;

private:
  // Provides d_func(), which the Q_D macro relies on in member functions and which the static
  // processEvents calls on the widget it recovers from its client data.
  Q_DECLARE_PRIVATE(qKSDLSegmentEditorWidget);
  Q_DISABLE_COPY(qKSDLSegmentEditorWidget);
};

#endif
