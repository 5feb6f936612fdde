VERSION 1.00
Begin Quillon.Form F
   Caption = "Roll"
   Begin KVDICE.KvdiceCtrl.1 Die
      Left = 120
      Top = 120
      Width = 960
      Height = 960
      Value = 4
      AutoSize = -1  'True
      TopSideColor = &H000000FF&
      FloodOk2 = 0   'False
      Picture2 = "f.frx":0000
   End
   Begin Kv3dCheck.Kv3dCheckCtrl.1 Check
      Left = 1200
      Top = 120
      Width = 1800
      Height = 450
      Caption = "&Roll"
      Value = 2
      BoxAlignment = 1
      DataChecked = "Y"
      BevelStyle = 3
      PictureGrayed = "f.frx":0010
   End
End
BM______________BM______________
