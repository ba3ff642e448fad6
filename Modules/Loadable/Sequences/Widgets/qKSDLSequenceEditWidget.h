#ifndef qKSDLSequenceEditWidget_h
#define qKSDLSequenceEditWidget_h

#include "qTarnelSequencesModuleWidgetsExport.h"

#include <qKSDLWidget.h>

#include <ctkVTKObject.h>

#include <QScopedPointer>

class QListWidgetItem;
class qKSDLSequenceEditWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLSequenceNode;
class vtkObject;

/// \brief Edits one sequence node: its index name, unit and type, the table
/// of its items (index value and data node name, both editable in place),
/// and adding items from nodes of the scene (at a given index value, then
/// incremented, or at the node's name) and removing the selected ones.
class QTARNELSEQUENCESMODULEWIDGETS_EXPORT qKSDLSequenceEditWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(
    bool candidateNodesSectionVisible READ isCandidateNodesSectionVisible WRITE setCandidateNodesSectionVisible)
public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLSequenceEditWidget(QWidget* parent = nullptr);
  ~qKSDLSequenceEditWidget() override;

  bool isCandidateNodesSectionVisible() const;

public slots:
  void setKSDLScene(vtkKSDLScene* scene) override;
  vtkKSDLSequenceNode* ksdlSequenceNode() const;
  void setKSDLSequenceNode(vtkKSDLSequenceNode* sequenceNode);
  void setKSDLSequenceNode(vtkKSDLNode* sequenceNode);
  void setCandidateNodesSectionVisible(bool visible);

protected slots:
  void updateWidgetFromKSDL();
  /// Rebuilds the candidate list when it is stale, the sequence's data node
  /// class changed or \a forceUpdate is set (only while the candidate
  /// section is shown; a hidden section keeps an empty, stale list).
  void updateCandidateNodesWidgetFromKSDL(bool forceUpdate = false);
  void onSequenceNodeModified();
  /// A node added or removed outside a batch of scene changes patches the
  /// list; during a batch the list is only marked stale and rebuilt once
  /// when the batch ends.
  void onNodeAddedEvent(vtkObject* scene, vtkObject* node);
  void onNodeRemovedEvent(vtkObject* scene, vtkObject* node);
  void onKSDLSceneEndImportEvent();
  void onKSDLSceneEndRestoreEvent();
  void onKSDLSceneEndBatchProcessEvent();
  void onKSDLSceneEndCloseEvent();
  /// Adds the selected candidate node as a new item; returns the index value used.
  QString onAddCurrentCandidateNode();
  void onAddDataNodeButtonClicked();
  void onRemoveDataNodeButtonClicked();
  void onDataNodeEdited(int row, int column);
  void onIndexNameEdited();
  void onIndexUnitEdited();
  void onIndexTypeEdited(int index);
  void candidateNodeItemDoubleClicked(QListWidgetItem* item);

protected:
  QScopedPointer<qKSDLSequenceEditWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSequenceEditWidget);
  Q_DISABLE_COPY(qKSDLSequenceEditWidget);
};

#endif
