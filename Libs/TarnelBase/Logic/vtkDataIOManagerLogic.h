#ifndef vtkDataIOManagerLogic_h
#define vtkDataIOManagerLogic_h

#include "TarnelBaseLogicExport.h"

#include <vtkKSDLAbstractLogic.h>

class vtkCallbackCommand;
class vtkDataIOManager;

/// \brief Logic that follows the scene's data IO manager.
///
/// It observes the manager's modifications (a new cache manager or transfer
/// mode) and records them; transfers run through the application logic's
/// processing thread.
class TARNELBASELOGIC_EXPORT vtkDataIOManagerLogic : public vtkKSDLAbstractLogic
{
public:
  static vtkDataIOManagerLogic* New();
  vtkTypeMacro(vtkDataIOManagerLogic, vtkKSDLAbstractLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkDataIOManager* GetDataIOManager() const;
  /// Follows \a manager (null stops following).
  void SetAndObserveDataIOManager(vtkDataIOManager* manager);

  /// Number of modifications of the observed manager seen so far.
  vtkGetMacro(DataIOManagerModifiedCount, int);

protected:
  vtkDataIOManagerLogic();
  ~vtkDataIOManagerLogic() override;

  static void DataIOManagerCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData);

  vtkSmartPointer<vtkDataIOManager> DataIOManager;
  vtkSmartPointer<vtkCallbackCommand> DataIOManagerCallbackCommand;
  int DataIOManagerModifiedCount = 0;

private:
  vtkDataIOManagerLogic(const vtkDataIOManagerLogic&) = delete;
  void operator=(const vtkDataIOManagerLogic&) = delete;
};

#endif
