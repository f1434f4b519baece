#pragma once
#include "forms/Forms.h"

// The launcher: four buttons, each opening a new drawing window of one kind.
class TfrmMain : public TForm {
  TESSERA_CLASS(TfrmMain, TForm)
 public:
  TButton* btnNewFormA = nullptr;
  TButton* btnNewFormB = nullptr;
  TButton* btnNewFormC = nullptr;
  TButton* btnNewFormD = nullptr;

  void btnNewFormAClick(TObject* Sender);
  void btnNewFormBClick(TObject* Sender);
  void btnNewFormCClick(TObject* Sender);
  void btnNewFormDClick(TObject* Sender);

  explicit TfrmMain(TComponent* Owner);
  ~TfrmMain() override;

 protected:
  TfrmMain() = default;
  void Create(TComponent* Owner) override;
};

extern TfrmMain* frmMain;
