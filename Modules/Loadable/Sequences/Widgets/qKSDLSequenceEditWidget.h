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
/// and adding items from nodes of the scene (at the index value of the field,
/// which a number-valued index advances by the increment, or, for a text
/// index, the name of the candidate clicked) and removing the selected ones.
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
  /// Adds the current candidate node as a new item at the index value of
  /// the field (then advanced); returns the index value used, empty when
  /// nothing was added.
  QString onAddCurrentCandidateNode();
  /// Adds every selected candidate, one after the other, and scrolls to the last.
  void onAddDataNodeButtonClicked();
  void onRemoveDataNodeButtonClicked();
  void onDataNodeEdited(int row, int column);
  void onIndexNameEdited();
  void onIndexUnitEdited();
  void onIndexTypeEdited(QString indexTypeString);
  /// With a text index, the clicked candidate's name becomes the index value.
  void candidateNodeItemClicked(QListWidgetItem* item);
  void candidateNodeItemDoubleClicked(QListWidgetItem* item);

protected:
  QScopedPointer<qKSDLSequenceEditWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSequenceEditWidget);
  Q_DISABLE_COPY(qKSDLSequenceEditWidget);
};

#endif
