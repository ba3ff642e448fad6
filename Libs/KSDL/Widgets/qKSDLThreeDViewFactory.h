#ifndef qKSDLThreeDViewFactory_h
#define qKSDLThreeDViewFactory_h

#include "qKSDLLayoutViewFactory.h"

class qKSDLThreeDViewFactoryPrivate;
class vtkCollection;

/// \brief Makes a qKSDLThreeDWidget for every vtkKSDLViewNode of the scene and keeps the collection of their logics.
class QKSDLWIDGETS_EXPORT qKSDLThreeDViewFactory : public qKSDLLayoutViewFactory
{
  Q_OBJECT
public:
  typedef qKSDLLayoutViewFactory Superclass;
  explicit qKSDLThreeDViewFactory(QObject* parent = nullptr);
  ~qKSDLThreeDViewFactory() override;

  QString viewClassName() const override;
  /// The logics of the views made so far (owned by the views).
  Q_INVOKABLE vtkCollection* ksdlViewLogics() const;

protected:
  QWidget* createViewFromNode(vtkKSDLAbstractViewNode* viewNode) override;
  void deleteView(vtkKSDLAbstractViewNode* viewNode) override;

  QScopedPointer<qKSDLThreeDViewFactoryPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLThreeDViewFactory)
  Q_DISABLE_COPY(qKSDLThreeDViewFactory)
};

#endif
