#ifndef qTarnelSequencesModuleWidget_h
#define qTarnelSequencesModuleWidget_h

#include "qTarnelSequencesModuleExport.h"

#include <qTarnelAbstractModuleWidget.h>

#include <QScopedPointer>

class ctkVTKChartView;
class qTarnelSequencesModuleWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLScene;
class vtkKSDLSequenceBrowserNode;
class vtkKSDLSequenceNode;
class vtkObject;

/// \brief Panel of the Sequences module. "Browse": the active sequence
/// browser, its play and seek controls, the sequences synchronized with it
/// (each with its proxy node and its playback, recording, rename and
/// save-changes switches), the chart of the value at the crosshair along the
/// sequence and its advanced settings. "Edit": the items of
/// one sequence.
class QTARNELSEQUENCESMODULE_EXPORT qTarnelSequencesModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
  QVTK_OBJECT
public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelSequencesModuleWidget(QWidget* parent = nullptr);
  ~qTarnelSequencesModuleWidget() override;

  void enter() override;
  void exit() override;
  bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString()) override;

  Q_INVOKABLE void setActiveBrowserNode(vtkKSDLSequenceBrowserNode* browserNode);
  Q_INVOKABLE vtkKSDLSequenceBrowserNode* activeBrowserNode() const;
  Q_INVOKABLE void setMasterSequenceNode(vtkKSDLSequenceNode* sequenceNode);

  /// The chart of the "Plotting" section.
  Q_INVOKABLE ctkVTKChartView* chartView() const;

  void updateWidgetFromKSDL();
  void refreshSynchronizedSequenceNodesTable();

public slots:
  void setActiveSequenceNode(vtkKSDLSequenceNode* newActiveSequenceNode);

protected slots:
  void onSequenceNodeSelectionChanged();
  /// Any tab but "Edit" hides the edit widget's candidate section; "Edit"
  /// shows it for a sequence without items.
  void onCurrentTabChanged();
  void onNodeAddedEvent(vtkObject* scene, vtkObject* node);
  void onNodeRemovedEvent(vtkObject* scene, vtkObject* node);
  void onKSDLSceneEndImportEvent();
  void onKSDLSceneEndRestoreEvent();
  void onKSDLSceneEndBatchProcessEvent();
  void onKSDLSceneEndCloseEvent();

public slots:
  void setKSDLScene(vtkKSDLScene* scene) override;

protected slots:
  void activeBrowserNodeChanged(vtkKSDLNode* node);
  void sequenceNodeChanged(vtkKSDLNode*);
  void playbackItemSkippingEnabledChanged(bool enabled);
  void recordMasterOnlyChanged(bool enabled);
  void recordingSamplingModeChanged(int index);
  void indexDisplayModeChanged(int index);
  void indexDisplayFormatChanged(QString format);
  void onKSDLInputSequenceInputNodeModified(vtkObject* caller);
  void onActiveBrowserNodeModified(vtkObject* caller);
  /// Redraws the chart at the crosshair when interactive charting is on.
  void updateChart();
  void sequenceNodeNameEdited(int row, int column);
  void onAddSequenceNodeButtonClicked();
  void onRemoveSequenceNodesButtonClicked();
  void synchronizedSequenceNodePlaybackStateChanged(int aState);
  void synchronizedSequenceNodeRecordingStateChanged(int aState);
  void synchronizedSequenceNodeOverwriteProxyNameStateChanged(int aState);
  void synchronizedSequenceNodeSaveChangesStateChanged(int aState);
  void onProxyNodeChanged(vtkKSDLNode* newProxyNode);

protected:
  void setup() override;

  QScopedPointer<qTarnelSequencesModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSequencesModuleWidget);
  Q_DISABLE_COPY(qTarnelSequencesModuleWidget);
};

#endif
