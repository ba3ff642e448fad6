#ifndef qKSDLSequenceBrowserSeekWidget_h
#define qKSDLSequenceBrowserSeekWidget_h

#include "qTarnelSequencesModuleWidgetsExport.h"

#include <qKSDLWidget.h>

#include <ctkVTKObject.h>

#include <QScopedPointer>

class QSlider;
class qKSDLSequenceBrowserSeekWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLSequenceBrowserNode;

/// \brief Where a sequence browser stands in its master sequence: the index
/// name, a slider over all items, the current index value (or "item/count")
/// and the index unit. Moving the slider selects that item.
class QTARNELSEQUENCESMODULEWIDGETS_EXPORT qKSDLSequenceBrowserSeekWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLSequenceBrowserSeekWidget(QWidget* parent = nullptr);
  ~qKSDLSequenceBrowserSeekWidget() override;

  Q_INVOKABLE QSlider* slider() const;
  Q_INVOKABLE vtkKSDLSequenceBrowserNode* ksdlSequenceBrowserNode() const;

public slots:
  void setKSDLSequenceBrowserNode(vtkKSDLSequenceBrowserNode* browserNode);
  void setKSDLSequenceBrowserNode(vtkKSDLNode* browserNode);
  void setSelectedItemNumber(int itemNumber);

protected slots:
  void onIndexDisplayFormatModified();
  void updateWidgetFromKSDL();

protected:
  QScopedPointer<qKSDLSequenceBrowserSeekWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSequenceBrowserSeekWidget);
  Q_DISABLE_COPY(qKSDLSequenceBrowserSeekWidget);
};

#endif
