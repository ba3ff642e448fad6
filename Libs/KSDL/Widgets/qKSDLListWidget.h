#ifndef qKSDLListWidget_h
#define qKSDLListWidget_h

#include "qKSDLWidgetsExport.h"

#include <QListView>

class vtkKSDLScene;
class qKSDLListWidgetPrivate;

/// \brief List of the top-level nodes of a transform scene model, sorted by
/// name, in wrapping columns.
class QKSDLWIDGETS_EXPORT qKSDLListWidget : public QListView
{
  Q_OBJECT
public:
  typedef QListView Superclass;
  explicit qKSDLListWidget(QWidget* parent = nullptr);
  ~qKSDLListWidget() override;

  vtkKSDLScene* ksdlScene() const;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* scene);

protected:
  QScopedPointer<qKSDLListWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLListWidget);
  Q_DISABLE_COPY(qKSDLListWidget);
};

#endif
