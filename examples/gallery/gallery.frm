VERSION 1.00
Begin Quillon.Form Gallery
   Caption = "Quillon controls"
   ClientWidth = 9000
   ClientHeight = 5400
   BackColor = &H8000000F&
   Begin QHOSTCTL.HostCtlCtrl.1 Shapes
      Index = 0
      Left = 240
      Top = 240
      Width = 1560
      Height = 960
      Caption = "Click me"
      BackColor = &HC0FFC0&
      ForeColor = &H6000&
      Shape = 0
   End
   Begin QHOSTCTL.HostCtlCtrl.1 Shapes
      Index = 1
      Left = 1980
      Top = 240
      Width = 1560
      Height = 960
      Caption = "and me"
      BackColor = &HFFE0C0&
      ForeColor = &H800000&
      Shape = 1
   End
   Begin QHOSTCTL.HostCtlCtrl.1 Shapes
      Index = 2
      Left = 3720
      Top = 240
      Width = 1560
      Height = 960
      Caption = "me too"
      BackColor = &HC0E0FF&
      ForeColor = &H80&
      Shape = 2
   End
   Begin QHOSTCTL.HostCtlCtrl.1 Panel
      Left = 240
      Top = 1440
      Width = 5040
      Height = 1680
      Caption = "Type here"
      BackColor = &HFFFFFF&
      Shape = 0
      Begin QTESTCTL.TestCtlCtrl.1 Plain
         Left = 240
         Top = 1080
         Width = 2160
         Height = 420
         Caption = "windowless"
         BackColor = &HE0E0E0&
         Hour = 12
      End
   End
End
