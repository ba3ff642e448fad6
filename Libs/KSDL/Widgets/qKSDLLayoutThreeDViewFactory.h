#ifndef qKSDLLayoutThreeDViewFactory_h
#define qKSDLLayoutThreeDViewFactory_h

#include "qKSDLLayoutViewFactory.h"

class qKSDLLayoutThreeDViewFactoryPrivate;
class vtkCollection;

/// \brief Makes a qKSDLThreeDWidget for every vtkKSDLViewNode of the scene and keeps the collection of their logics.
class QKSDLWIDGETS_EXPORT qKSDLLayoutThreeDViewFactory : public qKSDLLayoutViewFactory
{
  Q_OBJECT
public:
  typedef qKSDLLayoutViewFactory Superclass;
  explicit qKSDLLayoutThreeDViewFactory(QObject* parent = nullptr);
  ~qKSDLLayoutThreeDViewFactory() override;

  QString viewClassName() const override;
  /// The logics of the views made so far (owned by the views).
  Q_INVOKABLE vtkCollection* viewLogics() const;

protected:
  QWidget* createViewFromNode(vtkKSDLAbstractViewNode* viewNode) override;
  void deleteView(vtkKSDLAbstractViewNode* viewNode) override;

  QScopedPointer<qKSDLLayoutThreeDViewFactoryPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLLayoutThreeDViewFactory)
  Q_DISABLE_COPY(qKSDLLayoutThreeDViewFactory)
};

#endif
