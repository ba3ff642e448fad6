#ifndef qKSDLSegmentationRepresentationsListView_h
#define qKSDLSegmentationRepresentationsListView_h

#include "qTarnelSegmentationsModuleWidgetsExport.h"

#include <ctkVTKObject.h>

#include <QWidget>

class qKSDLSegmentationRepresentationsListViewPrivate;
class vtkKSDLNode;
class vtkKSDLSegmentationNode;

/// \brief Every representation the segmentation's converter knows, one row
/// each, marking the source one and those present, with the actions that
/// fit the row: create (default or custom parameters), update, remove, make
/// source.
class QTARNELSEGMENTATIONSMODULEWIDGETS_EXPORT qKSDLSegmentationRepresentationsListView : public QWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef QWidget Superclass;
  explicit qKSDLSegmentationRepresentationsListView(QWidget* parent = nullptr);
  ~qKSDLSegmentationRepresentationsListView() override;

  vtkKSDLSegmentationNode* segmentationNode();

public slots:
  void setSegmentationNode(vtkKSDLNode* node);

protected slots:
  void populateRepresentationsList();
  void createRepresentationDefault();
  void createRepresentationAdvanced();
  void removeRepresentation();
  void makeSource();

protected:
  QScopedPointer<qKSDLSegmentationRepresentationsListViewPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSegmentationRepresentationsListView);
  Q_DISABLE_COPY(qKSDLSegmentationRepresentationsListView);
};

#endif
