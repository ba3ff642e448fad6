#ifndef vtkPersonInformation_h
#define vtkPersonInformation_h

#include "TarnelBaseLogicExport.h"

#include <vtkObject.h>

#include <map>
#include <string>

/// \brief Information about the user (name, login, email, organization, roles).
///
/// Fields are text values by key. The whole record has a text form,
/// "key:value;key:value" with "%", ":" and ";" percent-encoded inside keys and
/// values, so that it fits in one settings value. Any change raises the
/// modified event; setting an unchanged value raises nothing.
class TARNELBASELOGIC_EXPORT vtkPersonInformation : public vtkObject
{
public:
  static vtkPersonInformation* New();
  vtkTypeMacro(vtkPersonInformation, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Value of a field, empty when absent.
  std::string GetString(const std::string& key) const;
  /// Sets a field; an empty value removes it. Returns false for an invalid
  /// value (an email address without "@" or with blanks).
  bool SetString(const std::string& key, const std::string& value);

  std::string GetName() const { return this->GetString("Name"); }
  void SetName(const std::string& value) { this->SetString("Name", value); }
  std::string GetLogin() const { return this->GetString("Login"); }
  void SetLogin(const std::string& value) { this->SetString("Login", value); }
  std::string GetEmail() const { return this->GetString("Email"); }
  bool SetEmail(const std::string& value) { return this->SetString("Email", value); }
  std::string GetOrganization() const { return this->GetString("Organization"); }
  void SetOrganization(const std::string& value) { this->SetString("Organization", value); }
  std::string GetOrganizationRole() const { return this->GetString("OrganizationRole"); }
  void SetOrganizationRole(const std::string& value) { this->SetString("OrganizationRole", value); }
  std::string GetProcedureRole() const { return this->GetString("ProcedureRole"); }
  void SetProcedureRole(const std::string& value) { this->SetString("ProcedureRole", value); }

  /// The text form of every field, keys in ascending order.
  std::string GetAsString() const;
  /// Replaces every field with those of \a text; one modified event at most.
  void SetFromString(const std::string& text);

  static bool IsEmailValid(const std::string& email);

protected:
  vtkPersonInformation();
  ~vtkPersonInformation() override;

  std::map<std::string, std::string> Data;

private:
  vtkPersonInformation(const vtkPersonInformation&) = delete;
  void operator=(const vtkPersonInformation&) = delete;
};

#endif
