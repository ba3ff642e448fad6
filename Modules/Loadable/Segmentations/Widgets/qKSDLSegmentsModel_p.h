#ifndef qKSDLSegmentsModel_p_h
#define qKSDLSegmentsModel_p_h

// Private part of qKSDLSegmentsModel, shared with its subclasses.

#include "qKSDLSegmentsModel.h"

#include <QIcon>

#include <vtkCallbackCommand.h>
#include <vtkSmartPointer.h>

class vtkKSDLSegmentationNode;

class QTARNELSEGMENTATIONSMODULEWIDGETS_EXPORT qKSDLSegmentsModelPrivate
{
  Q_DECLARE_PUBLIC(qKSDLSegmentsModel);

protected:
  qKSDLSegmentsModel* const q_ptr;

public:
  qKSDLSegmentsModelPrivate(qKSDLSegmentsModel& object);
  virtual ~qKSDLSegmentsModelPrivate();
  void init();

  /// Appends a row for the segment at \a row (its index when negative).
  QStandardItem* insertSegment(QString segmentID, int row = -1);
  /// The segment's terminology text (empty for no segment).
  QString getTerminologyUserDataForSegment(vtkSegment* segment);

  vtkSmartPointer<vtkCallbackCommand> Callback;
  bool IsUpdatingItemFromSegment = false;

  int NameColumn = -1;
  int VisibilityColumn = -1;
  int ColorColumn = -1;
  int OpacityColumn = -1;
  int StatusColumn = -1;
  int LayerColumn = -1;

  QIcon VisibleOnIcon;
  QIcon VisibleOffIcon;
  QIcon NotStartedIcon;
  QIcon InProgressIcon;
  QIcon FlaggedIcon;
  QIcon CompletedIcon;

  vtkSmartPointer<vtkKSDLSegmentationNode> SegmentationNode;
};

#endif
