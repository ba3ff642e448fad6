#ifndef qTarnelColorsModuleWidget_h
#define qTarnelColorsModuleWidget_h

#include <qTarnelAbstractModuleWidget.h>

#include <QScopedPointer>

class qTarnelColorsModuleWidgetPrivate;
class vtkKSDLNode;

/// \brief Panel of the Colors module: a colour table selector and the
/// entries (index, colour, name, opacity) of the chosen table.
class qTarnelColorsModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelColorsModuleWidget(QWidget* parent = nullptr);
  ~qTarnelColorsModuleWidget() override;

public Q_SLOTS:
  /// Shows the entries of \a colorNode (a colour node; null shows none).
  void setCurrentColorNode(vtkKSDLNode* colorNode);

protected:
  void setup() override;

  QScopedPointer<qTarnelColorsModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelColorsModuleWidget);
  Q_DISABLE_COPY(qTarnelColorsModuleWidget);
};

#endif
