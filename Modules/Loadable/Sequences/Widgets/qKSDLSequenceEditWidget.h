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
  Q_PROPERTY(bool candidateNodesSectionVisible READ isCandidateNodesSectionVisible WRITE setCandidateNodesSectionVisible)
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
  void updateCandidateNodesWidgetFromKSDL();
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
