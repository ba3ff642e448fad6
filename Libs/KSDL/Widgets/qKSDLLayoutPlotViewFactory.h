#ifndef qKSDLLayoutPlotViewFactory_h
#define qKSDLLayoutPlotViewFactory_h

#include "qKSDLLayoutViewFactory.h"

class qKSDLLayoutPlotViewFactoryPrivate;
class vtkKSDLColorLogic;

/// \brief Makes a qKSDLPlotWidget for every vtkKSDLPlotViewNode of the scene.
///
/// The factory also keeps the color logic the application gives the layout
/// manager (not owned); the plot widgets are made without it.
class QKSDLWIDGETS_EXPORT qKSDLLayoutPlotViewFactory : public qKSDLLayoutViewFactory
{
  Q_OBJECT
public:
  typedef qKSDLLayoutViewFactory Superclass;
  explicit qKSDLLayoutPlotViewFactory(QObject* parent = nullptr);
  ~qKSDLLayoutPlotViewFactory() override;

  QString viewClassName() const override;

  vtkKSDLColorLogic* colorLogic() const;
  void setColorLogic(vtkKSDLColorLogic* colorLogic);

protected:
  QWidget* createViewFromNode(vtkKSDLAbstractViewNode* viewNode) override;

  QScopedPointer<qKSDLLayoutPlotViewFactoryPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLLayoutPlotViewFactory)
  Q_DISABLE_COPY(qKSDLLayoutPlotViewFactory)
};

#endif
