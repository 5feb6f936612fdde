VERSION 1.00
Begin Quillon.Form Gallery
   Caption = "Quillon controls"
   ClientWidth = 9000
   ClientHeight = 3600
   BackColor = &H8000000F&
   Begin KVCL200.KvClockCtrl.1 DigitalClock
      Tag = "Clock, digital: a running time of day in 3-D digits"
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
      Tag = "Clock, analog: hands on a face; its alarm flips it between 12 and 24 hours"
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
      AlarmSecond = 0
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
      Tag = "Marquee: a caption scrolling over three cycling pictures"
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
      Tag = "Animate: frames played in a loop; its caption counts the laps"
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
   Begin ZBFLOW.ZbFlowCtrl.1 Chart
      Tag = "Flowchart: drag Check with the left button; double-click to print"
      Width = 3600
      Height = 2400
      BackColor = &H8000000F&
      ForeColor = &H80000012&
      Enabled = -1
      BorderStyle = 0
      Appearance = 1
      MousePointer = 0
      AutoSize = 0
      BevelSize = 2
      BevelStyle = 0
      BorderColor = &H80000006&
      FillColor = &H00FFFFFF&
      FontStyle = 0
      FontTransparent = 0
      LightColor = &H80000005&
      ShadowColor = &H80000010&
      WallPaper = 0
      GridColor = &H00C0C0C0&
      GridLines = 2
      GridSnap = 0
      GridHeight = 150
      GridWidth = 150
      ScrollBars = 0
      MouseControlStyle = 1
      SceenUpdate = -1
      TextColor = &H80000008&
   End
   Begin KVDIAL.KvDialCtrl.1 Dial
      Width = 1800
      Height = 1800
      Tag = "Dial: turn it with the mouse or the arrow keys; the slider turns it too"
      _Version = 65536
      BackColor = &H8000000F&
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
      Caption = "0"
      AutoSize = 0
      BorderColor = 0
      BorderStyle = 0
      DialBorderColor = 0
      DialBorderStyle = 1
      DialColor = 14737632
      DialRadius = 90
      DialVisible = -1
      Direction = 0
      IndicatorColor = 128
      IndicatorInner = 65
      IndicatorOuter = 80
      IndicatorStyle = 2
      MaxDegrees = 585
      MaxValue = 100
      MinDegrees = 315
      MinValue = 0
      NeedleWidth = 1
      PicAlignment = 0
      PicVAlignment = 0
      ReadOnly = 0
      Steps = 101
      TextColor = 0
      TickMarkColor = 4210752
      TickMarkInner = 88
      TickMarkOuter = 100
      TickMarkWidth = 1
      Ticks = 11
      Value = 0
      WallPaper = 0
      WrapAround = 0
      MousePointer = 0
   End
   Begin ZB2SLID.ZB2SlidCtrl.1 Pad
      Width = 1800
      Height = 1800
      Tag = "2-D slider: drag the knob, click beside it or use the arrow keys; across turns the dial"
      _Version = 65536
      BackColor = &H8000000F&
      ForeColor = &H80000012&
      Enabled = -1
      Appearance = 1
      MousePointer = 0
      xmin = 0
      ymin = 0
      xmax = 100
      ymax = 100
      xValue = 0
      yValue = 0
      xLargeUp = 10
      yLargeUp = 10
      xLargeDown = 10
      yLargeDown = 10
      xSmallUp = 1
      ySmallUp = 1
      xSmallDown = 1
      ySmallDown = 1
      MouseAction = 0
      Autosize = -1
      WallPaper = 2
   End
   Begin Kv3dCheck.Kv3dCheckCtrl.1 Roll
      Tag = "3-D check box: click it (or Alt+R, or Space) to roll the die beside it"
      Width = 2700
      Height = 540
      Caption = "&Roll the die"
      BackColor = &H80000005&
      ForeColor = &H80000012&
      Enabled = -1
      BeginProperty Font
         Name = "DejaVu Sans"
         Size = 9.75
      EndProperty
      Alignment = 0
      AutoSize = -1
      BevelSize = 2
      BevelStyle = 1
      BoxSize = 14
      BorderColor = &H80000006&
      BorderStyle = 1
      FillColor = &H8000000F&
      FontStyle = 0
      FontTransparent = -1
      LightColor = &H80000014&
      Multiline = 0
      ShadowColor = &H80000010&
      TextColor = &H80000012&
      WallPaper = 1
      Value = 0
      BoxAlignment = 0
      DataStyle = 0
      DataStyleCaseSens = 0
      CheckBox2d = 0
      MousePointer = 0
   End
   Begin KVDICE.KvdiceCtrl.1 Die
      Tag = "Die: its Value is set by the check box's Click"
      Width = 960
      Height = 960
      BackColor = &H8000000F&
      Enabled = -1
      Value = 6
      AutoSize = -1
      TopSideColor = &HFFFFFF&
      RightSideColor = &HE0E0E0&
      LeftSideColor = &HC0C0C0&
      FillColor = &H8000&
      FloodOk1 = -1
      FloodOk2 = -1
      FloodOk3 = -1
      FloodOk4 = -1
      FloodOk5 = -1
      FloodOk6 = -1
      MousePointer = 0
   End
   Begin KVMULTI.KvmultiCtrl.1 Light
      Tag = "Traffic light: click it, or press Enter or space, to step red, yellow, green"
      Width = 240
      Height = 405
      Value = 0
      Style = 0
      Autosize = -1
      AutoSwitch = 2
      Edges = 0
      MousePointer = 0
   End
   Begin KVWAVE.KvwaveCtrl.1 Clicker
      Tag = "Wave player (hidden when running): plays the click sound"
      Width = 480
      Height = 480
   End
   Begin ZBSND.ZbsndCtrl.1 Clicks
      Tag = "Sound connector (hidden when running): clicking the traffic light plays a click"
      Width = 240
      Height = 225
      Enabled = -1
      QueWaves = -1
      Interval = 0
      SndControl0 = "Light"
      SndSource0 = "Clicker"
      SndIndex0 = 0
      SoundEventIndex0 = 9
   End
   Begin KVGKEY.KvgkeyCtrl.1 CapsLock
      Tag = "Key state: Caps Lock; click it to switch the lock"
      Width = 1800
      Height = 450
      KeyStyle = 0
      CaptionOn = "Caps Lock On"
      CaptionOff = "Caps Lock Off"
      Interval = 1000
      BevelStyle = 0
      BevelSize = 2
      BorderStyle = 2
   End
   Begin KVGKEY.KvgkeyCtrl.1 NumLock
      Tag = "Key state: Num Lock; click it to switch the lock"
      Width = 1800
      Height = 450
      KeyStyle = 1
      CaptionOn = "Num Lock On"
      CaptionOff = "Num Lock Off"
      Interval = 1000
      BevelStyle = 1
      BevelSize = 2
      BorderStyle = 2
   End
   Begin KVNET.KvnetCtrl.1 Network
      Tag = "Network: no face at run time; the caption names a connected drive's user"
      Width = 480
      Height = 480
      Enabled = -1
   End
   Begin KVODDPIC.KvoddpicCtrl.1 Round
      Tag = "Odd picture: a round picture; clicks beside the disc fall through"
      Caption = "Round"
      Width = 1440
      Height = 1440
      Enabled = -1
      Autosize = 0
      FontTransparent = -1
      UseBitBlt = 0
      ShadowColor = &H80000010&
      LightColor = &H80000005&
      TextColor = &H800000&
      FontStyle = 1
      MousePointer = 0
   End
   Begin KVODDPIC.KvoddpicCtrl.1 Shapes
      Index = 0
      Tag = "Shapes(0): a star of a control array, named from gallery.rc; click it to switch"
      Caption = "Star"
      Width = 1440
      Height = 1440
      Enabled = -1
      Autosize = 0
      FontTransparent = -1
      UseBitBlt = 0
      ShadowColor = &H80000010&
      LightColor = &H80000005&
      TextColor = &H800000&
      FontStyle = 1
      MousePointer = 0
   End
   Begin KVODDPIC.KvoddpicCtrl.1 Shapes
      Index = 1
      Tag = "Shapes(1): the array's diamond, its caption bound to string 3 as Shapes(1)"
      Caption = "Diamond"
      Width = 1440
      Height = 1440
      Enabled = -1
      Autosize = 0
      FontTransparent = -1
      UseBitBlt = 0
      ShadowColor = &H80000010&
      LightColor = &H80000005&
      TextColor = &H4000&
      FontStyle = 1
      MousePointer = 0
   End
   Begin KVFL200.KvFileListCtrl.1 Files
      Tag = "File list: the examples folder; click a file to put its name in the caption"
      Width = 3600
      Height = 2400
      _Version = 65536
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
      BorderStyle = 1
      Appearance = 1
      Caption = ""
      Sorted = 2
      ScreenUpdate = -1
      SingleSelect = -1
      ExtendedSelect = 0
      HorizScroll = -1
      Sizeable = 0
      MDI = 0
      MinButton = 0
      ControlBox = 0
      FileList = -1
      Drive = 0
      Dir = -1
      Normal = -1
      Hidden = 0
      System = -1
      ReadOnly = -1
      Archive = -1
      Path = "."
      Pattern = "*.*"
      Style = 0
      ShowFDate = -1
      ShowFTime = -1
      ShowFSize = -1
      ShowFAtt = -1
      Title = ""
      TitleHeight = 20
      TitleBold = -1
      MaxButton = 0
      WindowState = 0
      FontStyle = 0
      BevelSizeInner = 1
      BevelStyleInner = 1
      LightColor = -2147483643
      ShadowColor = -2147483632
      BorderColor = -2147483642
      FillColor = 16777215
      TextColor = -2147483640
      HighColor = -2147483634
      SelectedColor = -2147483635
      DividerStyle = 2
      VerticalDivider = -1
      MousePointer = 0
      BorderSave = 1
   End
   Begin ZBLANG.ZbLang1Ctrl.1 Lang
      Tag = "Language file: the strings of gallery.rc, English or German"
      Width = 240
      Height = 225
      Enabled = -1
      LanguageFile = ""
      LanguageFileIndex = ""
      LanguageID = "ENGLISH"
      Editor = "TRAMLEX"
   End
   Begin ZBLANG.ZbLang2Ctrl.1 Localizer
      Tag = "Language design: strings into the marquee and the shapes; click one to switch"
      Width = 240
      Height = 225
      Enabled = -1
      LangControl0 = "Ticker"
      LandSource0 = "Lang"
      LangProperty0 = "Caption"
      LangRC0 = 1
      LangControl1 = "Shapes(0)"
      LandSource1 = "Lang"
      LangProperty1 = "Caption"
      LangRC1 = 2
      LangControl2 = "Shapes(1)"
      LandSource2 = "Lang"
      LangProperty2 = "Caption"
      LangRC2 = 3
   End
   Begin KVROLLUP.KvRollupCtrl.1 Tools
      Tag = "Roll-up panel: drag it by its caption, size it, roll it up with the arrow or a double click"
      Width = 3600
      Height = 1500
      BackColor = &H80000005&
      ForeColor = &H80000012&
      Enabled = -1
      Caption = "Panel with a clock"
      ControlBox = 0
      BorderStyle = 2
      RedrawMode = 0
      UseBitBlt = 0
      OriginalHeight = 100
      OriginalWidth = 240
      WindowState = 0
      MousePointer = 0
      Begin KVCL200.KvClockCtrl.1 PanelClock
         Left = 120
         Top = 120
         Width = 3240
         Height = 720
         BackColor = &H80000005&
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
         FontStyle = 1
         AlarmHour = -1
         AlarmMinute = -1
         AlarmSecond = -1
         DiffHour = -1
         DiffMinute = -1
         DiffSecond = -1
         Interval = 1000
         TextColor = &H800000&
         LightColor = &H80000014&
         ShadowColor = &H80000010&
         FillColor = &H80000005&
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
   End
   Begin ZBEXT.ZbExtCtrl.1 ClockTip
      Tag = "Extender (invisible at run time): rest the mouse on the panel's clock for its tip"
      Width = 1800
      Height = 330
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
      Caption = "Time of day"
      BevelStyle = 1
      BevelSize = 2
      VAlignment = 2
      Wallpaper = 2
      Alignment = 2
      FontStyle = 0
      OffsetTop = 52
      OffsetLeft = 8
      LinkStyle = 0
      BorderStyle = 1
      BorderColor = &H80000006&
      FillColor = &H80000018&
      LightColor = &H80000005&
      ShadowColor = &H80000010&
      TextColor = &H80000017&
      DelayTime = 500
      DisplayTime = 5000
      Interval = 100
      Multiline = 0
      NoPrefix = -1
      Autosize = 0
      AutosizetoText = -1
      NoCapture = 0
      FontTransparent = 0
   End
   Begin KVGDIR.Kv3dDirCtrl.1 Dirs
      Tag = "Directory list: double-click a folder to open it; the file list follows"
      Width = 3600
      Height = 2400
      _Version = 65536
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
      Caption = ""
      BevelStyleInner = 0
      BevelSizeInner = 1
      BorderType = 1
      BorderColor = &H80000006&
      Case = 0
      DividerStyle = 0
      FillColor = &H8000000F&
      FontStyle = 0
      LightColor = &H80000005&
      MultiSelect = 0
      PictureHeight = 16
      PictureWidth = 16
      ScrollBars = 1
      ShadowColor = &H80000010&
      WallPaper = 0
      TextColor = &H80000008&
      DefaultPics = -1
      Path = ""
      FocusColor = &H0&
      HighColor = &H8000000E&
      Transparent = 0
      TransparentColor = &H1&
      MousePointer = 0
      ScreenUpdate = -1
   End
   Begin KVGDRL.Kv3dDriveCtrl.1 Drives
      Tag = "Drive list: pick a drive (F4 or a click opens the list); the directory list follows it"
      Width = 3600
      Height = 330
      _Version = 65536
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
      Appearance = 1
      BevelStyleInner = 0
      BevelSizeInner = 1
      BorderStyle = 1
      BorderColor = &H80000006&
      Case = 0
      DividerStyle = 0
      FillColor = &H80000005&
      FontStyle = 0
      LightColor = &H80000005&
      PictureHeight = 16
      PictureWidth = 28
      ShadowColor = &H80000010&
      WallPaper = 0
      TextColor = &H80000008&
      MaxDrop = 8
      DefaultPics = -1
      DriveFixed = -1
      DriveRemote = -1
      DriveRemovable = -1
      HighColor = &H8000000E&
      SelectedColor = &H8000000D&
      Transparent = -1
      TransparentColor = &HC0C0C0&
      DriveCDRom = -1
      DriveRamDisk = -1
      MousePointer = 0
      Enabled = -1
   End
End
