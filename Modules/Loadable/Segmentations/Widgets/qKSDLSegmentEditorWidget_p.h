#ifndef qKSDLSegmentEditorWidget_p_h
#define qKSDLSegmentEditorWidget_p_h

//  This file is not part of the public interface of the module.

// The private part of qKSDLSegmentEditorWidget, shared by its source files
// (the effects and the view observations have their own).

#include "qKSDLSegmentEditorWidget.h"
#include "ui_qKSDLSegmentEditorWidget.h"

#include <vtkTarnelSegmentEditorLogic.h>

#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLSegmentEditorNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkCallbackCommand.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QButtonGroup>
#include <QList>
#include <QPointer>
#include <QShortcut>
#include <QStringList>

#include <map>
#include <set>
#include <string>
#include <vector>

class QToolButton;
class qKSDLWidget;
class qTarnelSegmentEditorAbstractEffect;
class vtkCollection;

namespace
{
const char* const InvalidNode = ": Invalid segment editor parameter set node";
} // namespace

/// The observer command of one view: it keeps guarded pointers to the
/// editor and to the view widget, so that events of a view whose editor or
/// widget is gone do nothing.
class vtkSegmentEditorEventCallbackCommand : public vtkCallbackCommand
{
public:
  static vtkSegmentEditorEventCallbackCommand* New() { return new vtkSegmentEditorEventCallbackCommand; }
  QPointer<qKSDLSegmentEditorWidget> EditorWidget;
  QPointer<qKSDLWidget> ViewWidget;

protected:
  vtkSegmentEditorEventCallbackCommand() = default;
  ~vtkSegmentEditorEventCallbackCommand() override
  {
    this->EditorWidget = nullptr;
    this->ViewWidget = nullptr;
  }
};

struct SegmentEditorEventObservation
{
  vtkSmartPointer<vtkSegmentEditorEventCallbackCommand> CallbackCommand;
  vtkWeakPointer<vtkObject> ObservedObject;
  std::vector<unsigned long> ObservationTags;
};

//-----------------------------------------------------------------------------
class qKSDLSegmentEditorWidgetPrivate : public Ui_qKSDLSegmentEditorWidget
{
  Q_DECLARE_PUBLIC(qKSDLSegmentEditorWidget);

protected:
  qKSDLSegmentEditorWidget* const q_ptr;

public:
  explicit qKSDLSegmentEditorWidgetPrivate(qKSDLSegmentEditorWidget& object);
  ~qKSDLSegmentEditorWidgetPrivate();
  void setupUi(qKSDLSegmentEditorWidget* widget);
  void init();

  void updateWidgetFromSegmentationNode();
  void updateWidgetFromSourceVolumeNode();
  void selectFirstSegment();
  QToolButton* toolButton(qTarnelSegmentEditorAbstractEffect* effect) const;
  void notifyEffectsOfSourceVolumeNodeChange();
  void notifyEffectsOfLayoutChange();
  /// The slice logics of the application's layout (null without a layout
  /// manager or slice logics).
  static vtkCollection* sliceLogics();

  vtkWeakPointer<vtkKSDLSegmentEditorNode> ParameterSetNode;
  vtkWeakPointer<vtkKSDLSegmentationNode> SegmentationNode;
  vtkWeakPointer<vtkKSDLVolumeNode> SourceVolumeNode;
  vtkWeakPointer<vtkKSDLInteractionNode> InteractionNode;
  /// Whether a node selector's choice changed while the scene was batch
  /// processing: only such a choice is applied once the batch ends. A scene
  /// that is loaded writes the parameter node, not the selectors, and its
  /// segmentation, source volume and active effect are kept.
  bool SegmentationChosenInBatch = false;
  bool SourceVolumeChosenInBatch = false;
  bool ReadOnly = false;
  QStringList EffectNameOrder;
  bool UnorderedEffectsVisible = true;
  int EffectColumnCount = 2;
  bool MaskingSectionVisible = true;
  bool SpecifyGeometryButtonVisible = true;
  QList<qTarnelSegmentEditorAbstractEffect*> Effects;
  qTarnelSegmentEditorAbstractEffect* ActiveEffect = nullptr;
  qTarnelSegmentEditorAbstractEffect* LastActiveEffect = nullptr;
  std::vector<SegmentEditorEventObservation> EventObservations;
  std::set<std::string> CustomCursorInViews;
  bool ViewsObserved = false;
  std::map<std::string, QStringList> ObservedViewNodeIDs;
  bool AutoShowSourceVolumeNode = true;
  QButtonGroup EffectButtonGroup;
  QButtonGroup UndoRedoButtonGroup;
  int MaskModeComboBoxFixedItemsCount = 0;
  QList<QShortcut*> KeyboardShortcuts;
  Qt::ToolButtonStyle EffectButtonStyle = Qt::ToolButtonIconOnly;
  bool SliceRotateWarningInSelectorRow = true;
  QString DefaultTerminologyEntrySettingsKey = "Segmentations/DefaultTerminologyEntry";
  vtkSmartPointer<vtkTarnelSegmentEditorLogic> SegmentEditorLogic;
};

#endif
