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
   Begin KVCL200.KvClockCtrl.1 DigitalClock
      Left = 5520
      Top = 240
      Width = 3240
      Height = 720
      BackColor = &H8000000F&
      ForeColor = &H80000012&
      BeginProperty Font
         Name = "DejaVu Sans"
         Size = 18
         Weight = 700
         Charset = 0
         Italic = 0
         Underline = 0
         Strikethrough = 0
      EndProperty
      Enabled = -1
      Appearance = 1
      Style = 3
      Hour = -1
      Minute = -1
      Second = -1
      ShowMinimized = 0
      HourHandLen = 50
      HourHandWidth = 4
      MinuteHandLen = 90
      MinuteHandWidth = 2
      SecondHandLen = 100
      SecondHandWidth = 1
      ScaleMode = 3
      FontStyle = 2
      AlarmHour = -1
      AlarmMinute = -1
      AlarmSecond = -1
      DiffHour = -1
      DiffMinute = -1
      DiffSecond = -1
      Interval = 1000
      TextColor = &H80000012&
      LightColor = &H80000014&
      ShadowColor = &H80000010&
      FillColor = &H8000000F&
      BorderColor = &H80000006&
      HourTop = 0
      HourLeft = 0
      HourWidth = 73
      HourHeight = 49
      MinuteTop = 0
      MinuteLeft = 72
      MinuteWidth = 73
      MinuteHeight = 49
      SecondTop = 0
      SecondLeft = 144
      SecondWidth = 73
      SecondHeight = 49
      BestFit = -1
      MousePointer = 0
   End
   Begin KVCL200.KvClockCtrl.1 AnalogClock
      Left = 5520
      Top = 1080
      Width = 1800
      Height = 1800
      BackColor = &H8000000F&
      ForeColor = &H80000012&
      BeginProperty Font
         Name = "DejaVu Sans"
         Size = 8.25
         Weight = 400
         Charset = 0
         Italic = 0
         Underline = 0
         Strikethrough = 0
      EndProperty
      Enabled = -1
      Appearance = 1
      Style = 5
      Hour = -1
      Minute = -1
      Second = -1
      ShowMinimized = 0
      HourHandLen = 50
      HourHandWidth = 4
      MinuteHandLen = 90
      MinuteHandWidth = 2
      SecondHandLen = 100
      SecondHandWidth = 1
      ScaleMode = 3
      FontStyle = 2
      AlarmHour = -1
      AlarmMinute = -1
      AlarmSecond = -1
      DiffHour = -1
      DiffMinute = -1
      DiffSecond = -1
      Interval = 1000
      TextColor = &H80000012&
      LightColor = &H80000014&
      ShadowColor = &H80000010&
      FillColor = &H8000000F&
      BorderColor = &H80000006&
      HourTop = 0
      HourLeft = 0
      HourWidth = 121
      HourHeight = 121
      MinuteTop = 0
      MinuteLeft = 0
      MinuteWidth = 121
      MinuteHeight = 121
      SecondTop = 0
      SecondLeft = 0
      SecondWidth = 121
      SecondHeight = 121
      BestFit = -1
      MousePointer = 0
   End
   Begin KVMQ200.KvMarqueeCtrl.1 Ticker
      Left = 240
      Top = 3420
      Width = 4200
      Height = 1500
      Caption = "Quillon controls: a caption scrolling over three cycling pictures"
      Autosize = 0
      FontTransparent = -1
      Interval = 400
      Style = 0
      Direction = 0
      FontStyle = 1
      BorderColor = &H80000006&
      LightColor = &H80000014&
      OuterFillColor = &H503010&
      ShadowColor = &H80000010&
      TextColor = &H40FFFF&
      TextFillColor = &H503010&
      PictureTop = 105
      PictureLeft = 105
      PictureRight = 105
      PictureBottom = 450
      CaptionTop = 1035
      CaptionLeft = 45
      CaptionRight = 45
      CaptionBottom = 0
   End
   Begin KvAnimat.KvAnimateCtrl.1 Film
      Left = 4680
      Top = 3420
      Width = 960
      Height = 960
      Caption = "laps: 0"
      Autosize = -1
      FontTransparent = -1
      Pictures = 8
      Min = 0
      Max = 7
      Interval = 120
      AutoRepeat = -1
      Alignment = 2
      CaptionTop = 0
      CaptionLeft = 0
      CaptionRight = 0
      CaptionBottom = 450
      BorderColor = &H80000006&
      LightColor = &H80000014&
      OuterFillColor = &H8000000F&
      ShadowColor = &H80000010&
      TextColor = &H80&
      TextFillColor = &H8000000F&
   End
End
