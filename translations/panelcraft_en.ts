<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>FontDialog</name>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>字体演示</source>
        <translation>Font Preview</translation>
    </message>
    <message>
        <source>字体(&amp;F):</source>
        <translation>&amp;Font:</translation>
    </message>
    <message>
        <source>字符列表</source>
        <translation>Character List</translation>
    </message>
    <message>
        <source>确认(&amp;O)</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>Msg</name>
    <message>
        <source>大于其区域(</source>
        <translation> is larger than its area (</translation>
    </message>
    <message>
        <source>字节),超出的部分没有装入ROM映像</source>
        <translation> bytes); the excess was not loaded into the ROM image</translation>
    </message>
    <message>
        <source>未设置(需要设置才能生成点阵)</source>
        <translation>Not set (must be set to generate the bitmap font)</translation>
    </message>
    <message>
        <source>发现新版本:</source>
        <translation>New version found:</translation>
    </message>
    <message>
        <source>  当前版本:</source>
        <translation>  Current version:</translation>
    </message>
    <message>
        <source>   是否升级?</source>
        <translation>   Upgrade?</translation>
    </message>
    <message>
        <source>未生成</source>
        <translation>Not generated</translation>
    </message>
    <message>
        <source>已生成,长度:</source>
        <translation>Generated, length:</translation>
    </message>
    <message>
        <source>字节</source>
        <translation> bytes</translation>
    </message>
    <message>
        <source>格式化</source>
        <translation>Formatting</translation>
    </message>
    <message>
        <source>数据写入</source>
        <translation>Writing data</translation>
    </message>
    <message>
        <source>将改写此设备上的数据,原有内容会丢失:
</source>
        <translation> will overwrite the data on this device; its current contents will be lost:
</translation>
    </message>
    <message>
        <source>容量:</source>
        <translation>Capacity:</translation>
    </message>
    <message>
        <source>字节
是否继续?</source>
        <translation> bytes
Continue?</translation>
    </message>
    <message>
        <source>文件格式不对</source>
        <translation>Wrong file format</translation>
    </message>
</context>
<context>
    <name>ProjectFiles</name>
    <message>
        <source>LMX数据文件 (*.lmx)</source>
        <translation>LMX data files (*.lmx)</translation>
    </message>
    <message>
        <source>工程另存为</source>
        <translation>Save Project As</translation>
    </message>
    <message>
        <source>选择一个工程数据文件</source>
        <translation>Select a Project Data File</translation>
    </message>
    <message>
        <source>选择导出工程的文件夹</source>
        <translation>Choose the Folder to Export the Project To</translation>
    </message>
    <message>
        <source>选择要导入的工程文件夹</source>
        <translation>Choose the Project Folder to Import</translation>
    </message>
</context>
<context>
    <name>QtMessages</name>
    <message>
        <source>系统提示</source>
        <translation>System Message</translation>
    </message>
</context>
<context>
    <name>panelcraft</name>
    <message>
        <source>基本绘图指令</source>
        <translation>Basic Drawing</translation>
    </message>
    <message>
        <source>汉字显示指令</source>
        <translation>Text Display</translation>
    </message>
    <message>
        <source>颜色相关指令</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>图形与汉字叠加</source>
        <translation>Text over Pictures</translation>
    </message>
    <message>
        <source>曲线相关指令</source>
        <translation>Curves</translation>
    </message>
    <message>
        <source>菜单相关指令</source>
        <translation>Menus</translation>
    </message>
    <message>
        <source>触摸相关指令</source>
        <translation>Touch</translation>
    </message>
    <message>
        <source>win8相关指令</source>
        <translation>Win8 Style</translation>
    </message>
    <message>
        <source>表格相关指令</source>
        <translation>Tables</translation>
    </message>
    <message>
        <source>系统相关指令</source>
        <translation>System</translation>
    </message>
    <message>
        <source>显示标签:LABL(m,x1,y1,x2,str,c,ali);</source>
        <translation>Show label:LABL(m,x1,y1,x2,str,c,ali);</translation>
    </message>
    <message>
        <source>m:int:字体号,可以是12,16,24,32,48,64 之间一种|x1:X:左上角x坐标|y1:Y:左上角y坐标|x2:X:右边界|str:str:要显示的字符串|c:c:颜色号|ali:int:=0 居左；=1居中；=2居右</source>
        <translation>m:int:font size, one of 12, 16, 24, 32, 48, 64|x1:X:top-left x|y1:Y:top-left y|x2:X:right edge|str:str:text to show|c:c:colour number|ali:int:=0 left; =1 centred; =2 right</translation>
    </message>
    <message>
        <source>以m号字在(x1,y1)~(x2,y1+m) 这个方框内以c为前景绘制字符串,可设置居左,居右还是居中;背景色使用SBC语句指定</source>
        <translation>Draws the text in font size m inside the box (x1,y1)~(x2,y1+m) in foreground colour c, aligned left, right or centred; the background colour is set with the SBC statement</translation>
    </message>
    <message>
        <source>显示12点阵:DS12(x1,y1,str,c,lx);</source>
        <translation>Show 12-dot text:DS12(x1,y1,str,c,lx);</translation>
    </message>
    <message>
        <source>x1:X:左上角x坐标|y1:Y:左上角y坐标|str:str:要显示的字符串|c:c:颜色号|lx:X:限制的右边框X位置,可省</source>
        <translation>x1:X:top-left x|y1:Y:top-left y|str:str:text to show|c:c:colour number|lx:X:right limit x, optional</translation>
    </message>
    <message>
        <source>显示16点阵:DS16(x1,y1,str,c,lx);</source>
        <translation>Show 16-dot text:DS16(x1,y1,str,c,lx);</translation>
    </message>
    <message>
        <source>显示24点阵:DS24(x1,y1,str,c,lx);</source>
        <translation>Show 24-dot text:DS24(x1,y1,str,c,lx);</translation>
    </message>
    <message>
        <source>显示32点阵:DS32(x1,y1,str,c,lx);</source>
        <translation>Show 32-dot text:DS32(x1,y1,str,c,lx);</translation>
    </message>
    <message>
        <source>显示48点阵:DS48(x1,y1,str,c,lx);</source>
        <translation>Show 48-dot text:DS48(x1,y1,str,c,lx);</translation>
    </message>
    <message>
        <source>显示64点阵:DS64(x1,y1,str,c,lx);</source>
        <translation>Show 64-dot text:DS64(x1,y1,str,c,lx);</translation>
    </message>
    <message>
        <source>清屏:CLS(c);</source>
        <translation>Clear screen:CLS(c);</translation>
    </message>
    <message>
        <source>c:c:颜色号</source>
        <translation>c:c:colour number</translation>
    </message>
    <message>
        <source>12段落显示:BS12(x1,y1,x2,lw,str,c);</source>
        <translation>12-dot paragraph:BS12(x1,y1,x2,lw,str,c);</translation>
    </message>
    <message>
        <source>x1:X:左上角x坐标|y1:Y:左上角y坐标|x2:X:段落右边结束X坐标|lw:int:行间距|str:str:要显示的字符串|c:c:颜色号</source>
        <translation>x1:X:top-left x|y1:Y:top-left y|x2:X:right end x of the paragraph|lw:int:line spacing|str:str:text to show|c:c:colour number</translation>
    </message>
    <message>
        <source>16段落显示:BS16(x1,y1,x2,lw,str,c);</source>
        <translation>16-dot paragraph:BS16(x1,y1,x2,lw,str,c);</translation>
    </message>
    <message>
        <source>24段落显示:BS24(x1,y1,x2,lw,str,c);</source>
        <translation>24-dot paragraph:BS24(x1,y1,x2,lw,str,c);</translation>
    </message>
    <message>
        <source>显示图片:PIC(x1,y1,pn);</source>
        <translation>Show picture:PIC(x1,y1,pn);</translation>
    </message>
    <message>
        <source>x1:X:左上角x坐标|y1:Y:左上角y坐标|pn:pic:第几幅图片</source>
        <translation>x1:X:top-left x|y1:Y:top-left y|pn:pic:picture number</translation>
    </message>
    <message>
        <source>空心方框:BOX(x1,y1,x2,y2,c);</source>
        <translation>Hollow box:BOX(x1,y1,x2,y2,c);</translation>
    </message>
    <message>
        <source>x1:X:左上角x坐标|y1:Y:左上角y坐标|x2:X:右下角x坐标|y2:Y:右下角y坐标|c:c:颜色号</source>
        <translation>x1:X:top-left x|y1:Y:top-left y|x2:X:bottom-right x|y2:Y:bottom-right y|c:c:colour number</translation>
    </message>
    <message>
        <source>实心方框:BOXF(x1,y1,x2,y2,c);</source>
        <translation>Filled box:BOXF(x1,y1,x2,y2,c);</translation>
    </message>
    <message>
        <source>画园:CIR(x1,y1,r,c);</source>
        <translation>Draw circle:CIR(x1,y1,r,c);</translation>
    </message>
    <message>
        <source>x1:X:圆心x坐标|y1:Y:圆心y坐标|r:int:半径|c:c:颜色号</source>
        <translation>x1:X:centre x|y1:Y:centre y|r:int:radius|c:c:colour number</translation>
    </message>
    <message>
        <source>画实心园:CIRF(x1,y1,r,c);</source>
        <translation>Draw filled circle:CIRF(x1,y1,r,c);</translation>
    </message>
    <message>
        <source>设置索引色:SCC(c,color);</source>
        <translation>Set indexed colour:SCC(c,color);</translation>
    </message>
    <message>
        <source>c:c:颜色号|color:color:0~65535 64K颜色值</source>
        <translation>c:c:colour number|color:color:0~65535, 64K colour value</translation>
    </message>
    <message>
        <source>设置背景色:SBC(c);</source>
        <translation>Set background colour:SBC(c);</translation>
    </message>
    <message>
        <source>画点:PS(x1,y1,c);</source>
        <translation>Draw point:PS(x1,y1,c);</translation>
    </message>
    <message>
        <source>x1:X:x坐标|y1:Y:y坐标|c:c:颜色号</source>
        <translation>x1:X:x coordinate|y1:Y:y coordinate|c:c:colour number</translation>
    </message>
    <message>
        <source>画线:PL(x1,y1,x2,y2,c);</source>
        <translation>Draw line:PL(x1,y1,x2,y2,c);</translation>
    </message>
    <message>
        <source>显示图标:ICON(x1,y1,pn,xn,yn,n);</source>
        <translation>Show icon:ICON(x1,y1,pn,xn,yn,n);</translation>
    </message>
    <message>
        <source>x1:X:左上角x坐标|y1:Y:左上角y坐标|pn:pic:第几幅图片|xn:int:这幅图片横向有几个图标|yn:int:这幅图片纵向有几个图标|n:int:显示第几个图标(编号先横后竖，从0开始依次编号)</source>
        <translation>x1:X:top-left x|y1:Y:top-left y|pn:pic:picture number|xn:int:icons across in this picture|yn:int:icons down in this picture|n:int:icon to show (numbered across, then down, from 0)</translation>
    </message>
    <message>
        <source>显示背景图:BPIC(m,x1,y1,pn);</source>
        <translation>Show background picture:BPIC(m,x1,y1,pn);</translation>
    </message>
    <message>
        <source>m:int:背景图序号，每个界面允许8个背景图，0~7|x1:X:左上角x坐标|y1:Y:左上角y坐标|pn:pic:第几幅图片</source>
        <translation>m:int:background picture number, 8 per screen, 0~7|x1:X:top-left x|y1:Y:top-left y|pn:pic:picture number</translation>
    </message>
    <message>
        <source>图片叠加标签:PABL(m,x1,y1,x2,str,c,ali,pn);</source>
        <translation>Label over picture:PABL(m,x1,y1,x2,str,c,ali,pn);</translation>
    </message>
    <message>
        <source>m:int:字体号,可以是12,16,24,32,48,64 之间一种|x1:X:左上角x坐标|y1:Y:左上角y坐标|x2:X:右边界|str:str:要显示的字符串|c:c:颜色号|ali:int:=0 居左；=1居中；=2居右|pn:int:为 0~7 背景图编号，需要先用BPIC设置背景图才能叠加显示</source>
        <translation>m:int:font size, one of 12, 16, 24, 32, 48, 64|x1:X:top-left x|y1:Y:top-left y|x2:X:right edge|str:str:text to show|c:c:colour number|ali:int:=0 left; =1 centred; =2 right|pn:int:background picture number 0~7; set the background picture with BPIC first to overlay on it</translation>
    </message>
    <message>
        <source>以m号字在(x1,y1)~(x2,y1+m) 这个方框内以c为前景,pn号背景图为背景绘制字符串,可设置居左,居右还是居中</source>
        <translation>Draws the text in font size m inside the box (x1,y1)~(x2,y1+m) in foreground colour c over background picture pn, aligned left, right or centred</translation>
    </message>
    <message>
        <source>叠加16点阵:PS16(m,x1,y1,str,c,lx);</source>
        <translation>Overlay 16-dot text:PS16(m,x1,y1,str,c,lx);</translation>
    </message>
    <message>
        <source>m:int:背景图序号，每个界面允许8个背景图，0~7|x1:X:左上角x坐标|y1:Y:左上角y坐标|str:str:要显示的字符串|c:c:颜色号|lx:X:限制的右边框X位置,可省</source>
        <translation>m:int:background picture number, 8 per screen, 0~7|x1:X:top-left x|y1:Y:top-left y|str:str:text to show|c:c:colour number|lx:X:right limit x, optional</translation>
    </message>
    <message>
        <source>叠加24点阵:PS24(m,x1,y1,str,c,lx);</source>
        <translation>Overlay 24-dot text:PS24(m,x1,y1,str,c,lx);</translation>
    </message>
    <message>
        <source>叠加32点阵:PS32(m,x1,y1,str,c,lx);</source>
        <translation>Overlay 32-dot text:PS32(m,x1,y1,str,c,lx);</translation>
    </message>
    <message>
        <source>叠加48点阵:PS48(m,x1,y1,str,c,lx);</source>
        <translation>Overlay 48-dot text:PS48(m,x1,y1,str,c,lx);</translation>
    </message>
    <message>
        <source>叠加64点阵:PS64(m,x1,y1,str,c,lx);</source>
        <translation>Overlay 64-dot text:PS64(m,x1,y1,str,c,lx);</translation>
    </message>
    <message>
        <source>圆角空心方框:CBOX(x1,y1,x2,y2,r,c);</source>
        <translation>Rounded hollow box:CBOX(x1,y1,x2,y2,r,c);</translation>
    </message>
    <message>
        <source>x1:X:左上角x坐标|y1:Y:左上角y坐标|x2:X:右下角x坐标|y2:Y:右下角y坐标|r:int:圆角半径|c:c:颜色号</source>
        <translation>x1:X:top-left x|y1:Y:top-left y|x2:X:bottom-right x|y2:Y:bottom-right y|r:int:corner radius|c:c:colour number</translation>
    </message>
    <message>
        <source>本语句是模拟显示</source>
        <translation>This statement is simulated</translation>
    </message>
    <message>
        <source>圆角实心方框:CBOF(x1,y1,x2,y2,r,c);</source>
        <translation>Rounded filled box:CBOF(x1,y1,x2,y2,r,c);</translation>
    </message>
    <message>
        <source>Win8方框:W8BF(x1,y1,x2,y2,cn);</source>
        <translation>Win8 box:W8BF(x1,y1,x2,y2,cn);</translation>
    </message>
    <message>
        <source>x1:X:左上角x坐标|y1:Y:左上角y坐标|x2:X:右下角x坐标|y2:Y:右下角y坐标|cn:int:方案号(1~9)</source>
        <translation>x1:X:top-left x|y1:Y:top-left y|x2:X:bottom-right x|y2:Y:bottom-right y|cn:int:scheme number (1~9)</translation>
    </message>
    <message>
        <source>切割图片显示:CPIC(x1,y1,pn,px1,py1,w,h);</source>
        <translation>Show picture section:CPIC(x1,y1,pn,px1,py1,w,h);</translation>
    </message>
    <message>
        <source>x1:X:左上角x坐标|y1:Y:左上角y坐标|pn:pic:第几幅图片|px1:int:图片切割原点X坐标|py1:int:图片切割原点Y坐标|w:int:切割区域宽度|h:int:切割区域高度</source>
        <translation>x1:X:top-left x|y1:Y:top-left y|pn:pic:picture number|px1:int:x of the section&apos;s origin in the picture|py1:int:y of the section&apos;s origin in the picture|w:int:section width|h:int:section height</translation>
    </message>
    <message>
        <source>曲线设置:DQX(x1,y1,xp,yn,xn,yp);</source>
        <translation>Curve setup:DQX(x1,y1,xp,yn,xn,yp);</translation>
    </message>
    <message>
        <source>x1:X:左上角x坐标|y1:Y:左上角y坐标|xp:int:曲线横向每个格宽度|yn:int:曲线纵向有多少个格|xn:int:横向有多少格|yp:int:每个格子的高度</source>
        <translation>x1:X:top-left x|y1:Y:top-left y|xp:int:width of each grid cell|yn:int:number of cells vertically|xn:int:number of cells horizontally|yp:int:height of each cell</translation>
    </message>
    <message>
        <source>【曲线为模拟显示】xn*xp 即为曲线控件的总宽度，总宽度不能超过400点（早期的版本时256点）；yp*yn是曲线控件的总高度，总高度不能超过255点；</source>
        <translation>[The curve is simulated] xn*xp is the total width of the curve widget and must not exceed 400 pixels (256 in early versions); yp*yn is its total height and must not exceed 255 pixels.</translation>
    </message>
    <message>
        <source>刷新曲线:RQX;</source>
        <translation>Refresh curve:RQX;</translation>
    </message>
    <message>
        <source>送数据:Qn;</source>
        <translation>Send data:Qn;</translation>
    </message>
    <message>
        <source>n：曲线的数据点（0~255），其中128代表曲线的中线 ；Q0代表振幅最高，在最上面；Q128在中间，Q255代表振幅最低在最下面</source>
        <translation>n: curve data point (0~255), where 128 is the curve&apos;s centre line; Q0 is the highest amplitude, at the top; Q128 is in the middle; Q255 is the lowest amplitude, at the bottom</translation>
    </message>
    <message>
        <source>送数据且刷新:Sn;</source>
        <translation>Send data and refresh:Sn;</translation>
    </message>
    <message>
        <source>菜单初始化:MENU(x1,y1,w,h,pw,ax1,ax2,hzm,yn,max,pg,go);</source>
        <translation>Menu setup:MENU(x1,y1,w,h,pw,ax1,ax2,hzm,yn,max,pg,go);</translation>
    </message>
    <message>
        <source>x1:X:左上角x坐标|y1:Y:左上角y坐标|w:int:菜单的总宽|h:int:每行菜单的高|pw:int:图标的高度和宽度|ax1:int:图标距左边框的距离|ax2:int:菜单文字距左边框的距离|hzm:int:使用何等点阵显示汉字，只能是16、24、32汉字点数值|yn:int:预留|max:int:菜单项数|pg:int:存放菜单自相的批界面页号|go:int:预留，设置为1即可</source>
        <translation>x1:X:top-left x|y1:Y:top-left y|w:int:total menu width|h:int:height of each menu row|pw:int:icon width and height|ax1:int:distance of the icon from the left edge|ax2:int:distance of the menu text from the left edge|hzm:int:bitmap size for Chinese text, only 16, 24 or 32|yn:int:reserved|max:int:number of menu items|pg:int:number of the page that holds the menu items|go:int:reserved, set to 1</translation>
    </message>
    <message>
        <source>刷新菜单显示:MSHW;</source>
        <translation>Refresh menu:MSHW;</translation>
    </message>
    <message>
        <source>选择菜单项:MSET(n);</source>
        <translation>Select menu item:MSET(n);</translation>
    </message>
    <message>
        <source>n:int:菜单项，第一项对应的编号为0</source>
        <translation>n:int:menu item, the first item is 0</translation>
    </message>
    <message>
        <source>定义菜单项:MDF(n,pn,str);</source>
        <translation>Define menu item:MDF(n,pn,str);</translation>
    </message>
    <message>
        <source>n:int:菜单项，第一项对应的编号为0|pn:pic:菜单子项对应的图标图片号|str:str:菜单子项标题</source>
        <translation>n:int:menu item, the first item is 0|pn:pic:picture number of the item&apos;s icon|str:str:item title</translation>
    </message>
    <message>
        <source>触摸屏校准:TPST(w,h);</source>
        <translation>Touch calibration:TPST(w,h);</translation>
    </message>
    <message>
        <source>w:int:触摸屏X方向分辨率|h:int:触摸屏y方向分辨率</source>
        <translation>w:int:touch screen X resolution|h:int:touch screen Y resolution</translation>
    </message>
    <message>
        <source>此语句辅助设计无处理</source>
        <translation>The Designer does not process this statement</translation>
    </message>
    <message>
        <source>触摸屏模式:TPN(n);</source>
        <translation>Touch mode:TPN(n);</translation>
    </message>
    <message>
        <source>n:int:=0关闭触摸反馈；=1 反馈点阵坐标；=2反馈按钮热区编号；=3开启触摸反馈，但不反馈信息</source>
        <translation>n:int:=0 touch feedback off; =1 report pixel coordinates; =2 report button hotspot number; =3 touch feedback on, but nothing reported</translation>
    </message>
    <message>
        <source>画笔测试:TPOW(c);</source>
        <translation>Pen test:TPOW(c);</translation>
    </message>
    <message>
        <source>c:c:画笔颜色，=255表示关闭画笔</source>
        <translation>c:c:pen colour, =255 turns the pen off</translation>
    </message>
    <message>
        <source>按钮热区:BTN(n,x1,y1,x2,y2,t,asc);</source>
        <translation>Button hotspot:BTN(n,x1,y1,x2,y2,t,asc);</translation>
    </message>
    <message>
        <source>n:int:区域编号 0~31 最多支持32个热点区域|x1:X:左上角x坐标|y1:Y:左上角y坐标|x2:X:右下角x坐标|y2:Y:右下角y坐标|t:int:显示类型;=0 无显示；=1细线方框；=2细线按钮 =3粗线方框 =4粗线按钮|asc:asc:按钮键码</source>
        <translation>n:int:area number 0~31, up to 32 hotspots|x1:X:top-left x|y1:Y:top-left y|x2:X:bottom-right x|y2:Y:bottom-right y|t:int:display type; =0 none; =1 thin box; =2 thin button; =3 thick box; =4 thick button|asc:asc:button key code</translation>
    </message>
    <message>
        <source>定义按钮图标:TICN(pn,xn,yn);</source>
        <translation>Define button icons:TICN(pn,xn,yn);</translation>
    </message>
    <message>
        <source>pn:pic:按钮图标集对应的图片号|xn:int:图标集横向有几个图标|yn:int:图标集纵向有几个图标</source>
        <translation>pn:pic:picture number of the button icon set|xn:int:icons across in the icon set|yn:int:icons down in the icon set</translation>
    </message>
    <message>
        <source>图标热区:BICN(n,x1,y1,n1,n2,asc);</source>
        <translation>Icon hotspot:BICN(n,x1,y1,n1,n2,asc);</translation>
    </message>
    <message>
        <source>n:int:区域编号 0~31 最多支持32个热点区域|x1:X:左上角x坐标|y1:Y:左上角y坐标|n1:int:未按下时的图标序号|n2:int:按下时的图标序号|asc:asc:按钮键码</source>
        <translation>n:int:area number 0~31, up to 32 hotspots|x1:X:top-left x|y1:Y:top-left y|n1:int:icon number when not pressed|n2:int:icon number when pressed|asc:asc:button key code</translation>
    </message>
    <message>
        <source>组态键盘显示:TSIN(hzm,x1,y1,limitX,long,t,c);</source>
        <translation>Keyboard input field:TSIN(hzm,x1,y1,limitX,long,t,c);</translation>
    </message>
    <message>
        <source>hzm:int:字符的显示大小，必须是16/24/32/48/64|x1:X:左上角x坐标|y1:Y:左上角y坐标|limitX:X:缓冲区的右侧X坐标|long:int:缓冲区的字符长度 最大15|t:int:输入模式 =0 关闭无输入；=1输入的是数字，只允许数字和一个小数点；=2输入的是字符串|c:c:显示颜色</source>
        <translation>hzm:int:character size, must be 16/24/32/48/64|x1:X:top-left x|y1:Y:top-left y|limitX:X:right x of the buffer|long:int:buffer length in characters, at most 15|t:int:input mode; =0 off, no input; =1 number: only digits and one decimal point; =2 text|c:c:display colour</translation>
    </message>
    <message>
        <source>切图热区:PBTN(n,x1,y1,w,h,bp1,bp2,asc);</source>
        <translation>Picture section hotspot:PBTN(n,x1,y1,w,h,bp1,bp2,asc);</translation>
    </message>
    <message>
        <source>n:int:区域编号 0~31 最多支持32个热点区域|x1:X:左上角x坐标|y1:Y:左上角y坐标|w:int:切图区域宽度|h:int:切图区域高度|bp1:int:未按下时，BPIC定义的背景图号|bp2:int:按下时，BPIC定义的背景图号|asc:asc:按钮键码</source>
        <translation>n:int:area number 0~31, up to 32 hotspots|x1:X:top-left x|y1:Y:top-left y|w:int:section width|h:int:section height|bp1:int:background picture number (set with BPIC) when not pressed|bp2:int:background picture number (set with BPIC) when pressed|asc:asc:button key code</translation>
    </message>
    <message>
        <source>进入终端模式:TERM;</source>
        <translation>Enter terminal mode:TERM;</translation>
    </message>
    <message>
        <source>无模拟显示</source>
        <translation>Not simulated</translation>
    </message>
    <message>
        <source>显示批界面:SPG(n);</source>
        <translation>Show page:SPG(n);</translation>
    </message>
    <message>
        <source>n:int:批界面编号</source>
        <translation>n:int:page number</translation>
    </message>
    <message>
        <source>设置显示方向:DRn;</source>
        <translation>Set display orientation:DRn;</translation>
    </message>
    <message>
        <source>n:int:0~3对应4个方向</source>
        <translation>n:int:0~3 for the 4 orientations</translation>
    </message>
    <message>
        <source>传出硬件参数:INF;</source>
        <translation>Report hardware info:INF;</translation>
    </message>
    <message>
        <source>显示硬件参数:SNF(x1,y1);</source>
        <translation>Show hardware info:SNF(x1,y1);</translation>
    </message>
    <message>
        <source>x1:X:x坐标|y1:Y:y坐标</source>
        <translation>x1:X:x coordinate|y1:Y:y coordinate</translation>
    </message>
    <message>
        <source>显示偏移设置:SXY(x1,y1);</source>
        <translation>Display offset:SXY(x1,y1);</translation>
    </message>
    <message>
        <source>设置背光亮度:SEBL(n);</source>
        <translation>Set backlight brightness:SEBL(n);</translation>
    </message>
    <message>
        <source>n:int:0 关背光   1-最暗  100最亮  设置后，断电保持不变</source>
        <translation>n:int:0 backlight off, 1 dimmest, 100 brightest; kept after power-off</translation>
    </message>
    <message>
        <source>无法写入</source>
        <translation>cannot write</translation>
    </message>
    <message>
        <source>无法读取</source>
        <translation>cannot read</translation>
    </message>
    <message>
        <source>无法打开</source>
        <translation>cannot open</translation>
    </message>
    <message>
        <source>无法建立</source>
        <translation>cannot create</translation>
    </message>
    <message>
        <source>无法列出</source>
        <translation>cannot list</translation>
    </message>
    <message>
        <source>无法复制</source>
        <translation>cannot copy</translation>
    </message>
    <message>
        <source>无法改名</source>
        <translation>cannot rename</translation>
    </message>
    <message>
        <source>无法删除</source>
        <translation>cannot remove</translation>
    </message>
    <message>
        <source>无法替换</source>
        <translation>cannot replace</translation>
    </message>
    <message>
        <source>无法保存</source>
        <translation>cannot save</translation>
    </message>
    <message>
        <source>无法启动</source>
        <translation>cannot start</translation>
    </message>
    <message>
        <source>无法解包</source>
        <translation>cannot unpack</translation>
    </message>
    <message>
        <source>无法解包到</source>
        <translation>cannot unpack into</translation>
    </message>
    <message>
        <source>无法导出到</source>
        <translation>cannot export to</translation>
    </message>
    <message>
        <source>无法保留</source>
        <translation>cannot keep</translation>
    </message>
</context>
<context>
    <name>panelcraft::Msg</name>
    <message>
        <source>说明： 需要设置完成上面的8项内容，才能生成点阵数据！</source>
        <translation>Note: all 8 items above must be set before the bitmap font data can be generated!</translation>
    </message>
    <message>
        <source>连接日志:</source>
        <translation>Connection log:</translation>
    </message>
    <message>
        <source>无串口</source>
        <translation>No serial port</translation>
    </message>
    <message>
        <source>连接已断开!</source>
        <translation>Disconnected!</translation>
    </message>
    <message>
        <source>工程数据生成失败，没有上传!</source>
        <translation>Project data generation failed; nothing was uploaded!</translation>
    </message>
    <message>
        <source>串口没有连接!</source>
        <translation>Serial port not connected!</translation>
    </message>
    <message>
        <source>分辨率: </source>
        <translation>Resolution: </translation>
    </message>
    <message>
        <source>   内存:</source>
        <translation>   Memory:</translation>
    </message>
    <message>
        <source>串口屏未连接!</source>
        <translation>Display not connected!</translation>
    </message>
    <message>
        <source>连接: SN:</source>
        <translation>Connected: SN:</translation>
    </message>
    <message>
        <source>非连线编辑</source>
        <translation>Offline editing</translation>
    </message>
    <message>
        <source>是否保存工程:</source>
        <translation>Save project:</translation>
    </message>
    <message>
        <source> 到工程文件:</source>
        <translation> to project file:</translation>
    </message>
    <message>
        <source>工程名为空</source>
        <translation>Project name is empty</translation>
    </message>
    <message>
        <source>保存成功!</source>
        <translation>Saved successfully!</translation>
    </message>
    <message>
        <source>波特率设置不正确,保存失败!</source>
        <translation>Invalid baud rate setting; save failed!</translation>
    </message>
    <message>
        <source>生成日志:</source>
        <translation>Generation log:</translation>
    </message>
    <message>
        <source>错误语句：</source>
        <translation>Invalid statements:</translation>
    </message>
    <message>
        <source>正在通讯中，请等待当前的连接或上传结束!</source>
        <translation>Communication in progress; please wait for the current connection or upload to finish!</translation>
    </message>
    <message>
        <source>延时值</source>
        <translation>Delay </translation>
    </message>
    <message>
        <source>ms无效，按3ms使用</source>
        <translation> ms is invalid; 3 ms is used</translation>
    </message>
    <message>
        <source>发送:</source>
        <translation>Sent:</translation>
    </message>
    <message>
        <source>当前版本的Panelcraft只支持V5.5+的串口屏,您当前连接的设备是</source>
        <translation>This version of Panelcraft supports only V5.5+ displays; the connected device is </translation>
    </message>
    <message>
        <source>;请按照说明书进行升级后再使用新版Panelcraft);</source>
        <translation>; please upgrade it as described in the manual before using the new Panelcraft);</translation>
    </message>
    <message>
        <source>强制串口到115200传输!</source>
        <translation>Forcing serial transfer at 115200!</translation>
    </message>
    <message>
        <source>请先关闭串口!</source>
        <translation>Close the serial port first!</translation>
    </message>
    <message>
        <source>没有发现串口屏!</source>
        <translation>No display found!</translation>
    </message>
    <message>
        <source>测试</source>
        <translation>Testing </translation>
    </message>
    <message>
        <source>连接不上!</source>
        <translation>Cannot connect!</translation>
    </message>
    <message>
        <source>发现串口屏!</source>
        <translation>Display found!</translation>
    </message>
    <message>
        <source>&apos; 不是有效的整数</source>
        <translation>&apos; is not a valid integer</translation>
    </message>
    <message>
        <source>未发现该串口连接有Lumetra串口屏!</source>
        <translation>No Lumetra display found on this serial port!</translation>
    </message>
    <message>
        <source>错误检测是指无法正常连通的情况下,看屏显示信息确认发送是否正常,以及看连接日志的反馈确认接受是否正常的一种检测手段,点击OK后开始检测!</source>
        <translation>The error check is a test for when no connection can be established: watch the display&apos;s screen to confirm that sending works, and watch the feedback in the connection log to confirm that receiving works. Click OK to start the check!</translation>
    </message>
    <message>
        <source>断开</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>手动连接</source>
        <translation>Manual Connect</translation>
    </message>
    <message>
        <source>此串口已经打开</source>
        <translation>This serial port is already open</translation>
    </message>
    <message>
        <source>打开串口出错<byte value="xd"/>
此串口不存在或被占用</source>
        <translation>Error opening serial port&lt;byte value=&quot;xd&quot;/&gt;
The port does not exist or is in use</translation>
    </message>
    <message>
        <source>打开串口出错<byte value="xd"/>
</source>
        <translation>Error opening serial port<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>您的串口无法收到回复数据,请检查连接或者在连接界面增大延时值，然后重新连接串口再次上传!</source>
        <translation>Your serial port receives no reply data. Check the connection or increase the delay in the connection window, then reconnect the serial port and upload again!</translation>
    </message>
    <message>
        <source>上传完成! 您修改了串口屏的内存分区配置，需要重启(断电)配置才能生效！</source>
        <translation>Upload complete! You changed the display&apos;s memory partition configuration; restart the display (power off) for it to take effect!</translation>
    </message>
    <message>
        <source>上传完成!</source>
        <translation>Upload complete!</translation>
    </message>
    <message>
        <source>固件V5.55及以下的校验值无法区分空白扇区,已重新发送</source>
        <translation>Firmware V5.55 and earlier cannot tell blank sectors apart by check value; resent </translation>
    </message>
    <message>
        <source>个校验值为0的扇区</source>
        <translation> sectors with check value 0</translation>
    </message>
    <message>
        <source>正在获取信息....</source>
        <translation>Getting information....</translation>
    </message>
    <message>
        <source>数据接收错误!</source>
        <translation>Data receive error!</translation>
    </message>
    <message>
        <source>上传中......</source>
        <translation>Uploading......</translation>
    </message>
    <message>
        <source>存储空间不够，请减少图片数量或全字库种类!</source>
        <translation>Not enough storage space; reduce the number of pictures or of full fonts!</translation>
    </message>
    <message>
        <source>字体引擎(FreeType)无法初始化</source>
        <translation>Font engine (FreeType) cannot be initialized</translation>
    </message>
    <message>
        <source>字体文件无法打开: </source>
        <translation>Cannot open font file: </translation>
    </message>
    <message>
        <source>字体没有可用的点阵: </source>
        <translation>Font has no usable bitmap: </translation>
    </message>
    <message>
        <source>GBK(CP936)编码转换不可用</source>
        <translation>GBK (CP936) encoding conversion is not available</translation>
    </message>
    <message>
        <source>字体配置(fontconfig)无法初始化</source>
        <translation>Font configuration (fontconfig) cannot be initialized</translation>
    </message>
    <message>
        <source>找不到可用的字体: </source>
        <translation>No usable font found: </translation>
    </message>
    <message>
        <source>字体大小无法设置: </source>
        <translation>Cannot set font size: </translation>
    </message>
    <message>
        <source>使用字体:</source>
        <translation>Font used:</translation>
    </message>
    <message>
        <source>自动使用参数: 宽:</source>
        <translation>Auto parameters: width:</translation>
    </message>
    <message>
        <source> 高:</source>
        <translation> height:</translation>
    </message>
    <message>
        <source> X偏:</source>
        <translation> X offset:</translation>
    </message>
    <message>
        <source> Y偏:</source>
        <translation> Y offset:</translation>
    </message>
    <message>
        <source>自动使用参数: 大小:</source>
        <translation>Auto parameters: size:</translation>
    </message>
    <message>
        <source>开始生成</source>
        <translation>Generating </translation>
    </message>
    <message>
        <source>点阵的asc字符</source>
        <translation>-dot ASCII characters</translation>
    </message>
    <message>
        <source>生成完成</source>
        <translation>Generation complete</translation>
    </message>
    <message>
        <source>点阵的汉字</source>
        <translation>-dot Chinese characters</translation>
    </message>
    <message>
        <source>点阵生成已停止，原有的点阵文件没有改变</source>
        <translation>Bitmap font generation stopped; the existing font files are unchanged</translation>
    </message>
    <message>
        <source>汉字点阵生成完成！</source>
        <translation>Chinese bitmap fonts generated!</translation>
    </message>
    <message>
        <source>字体:</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>部分汉字(小字库)</source>
        <translation>Chinese subset (small font)</translation>
    </message>
    <message>
        <source>GB2312汉字(简体全字库)</source>
        <translation>GB2312 characters (Simplified, full font)</translation>
    </message>
    <message>
        <source>GBK汉字(简繁体全字库)</source>
        <translation>GBK characters (Simplified and Traditional, full font)</translation>
    </message>
    <message>
        <source>部分ASC字符</source>
        <translation>Selected ASCII characters</translation>
    </message>
    <message>
        <source>全部96个ASC字符</source>
        <translation>All 96 ASCII characters</translation>
    </message>
    <message>
        <source> 强制等宽</source>
        <translation> fixed width</translation>
    </message>
    <message>
        <source>当前设置</source>
        <translation>Current settings: </translation>
    </message>
    <message>
        <source>点阵汉字</source>
        <translation>-dot Chinese characters</translation>
    </message>
    <message>
        <source>点阵英文字符</source>
        <translation>-dot ASCII characters</translation>
    </message>
    <message>
        <source>字体 </source>
        <translation>Font </translation>
    </message>
    <message>
        <source> 没有的</source>
        <translation> lacks </translation>
    </message>
    <message>
        <source>个字符在已安装的字体里都找不到，留空: </source>
        <translation> characters that no installed font has either; left blank: </translation>
    </message>
    <message>
        <source>个字符用 </source>
        <translation> characters; drawn with </translation>
    </message>
    <message>
        <source> 画出: </source>
        <translation> instead: </translation>
    </message>
    <message>
        <source>…</source>
        <translation>…</translation>
    </message>
    <message>
        <source>点阵的字形超出字库缓冲区</source>
        <translation>-dot glyphs exceed the font buffer</translation>
    </message>
    <message>
        <source> 画不出测试字&quot;薄&quot;，没有自动调整，按</source>
        <translation> cannot draw the test character &quot;薄&quot;; not fitted automatically, generating at </translation>
    </message>
    <message>
        <source>点大小生成</source>
        <translation>-dot size</translation>
    </message>
    <message>
        <source> 画不出测试字符，没有自动调整，按</source>
        <translation> cannot draw the test characters; not fitted automatically, generating at </translation>
    </message>
    <message>
        <source>64点阵暂不支持全字库，请选择小字库(部分汉字)</source>
        <translation>64-dot does not support full fonts yet; choose the small font (selected Chinese characters)</translation>
    </message>
    <message>
        <source>点阵暂不支持GBK全字库，请选择GB2312全字库或小字库(部分汉字)</source>
        <translation>-dot does not support the GBK full font yet; choose the GB2312 full font or the small font (selected Chinese characters)</translation>
    </message>
    <message>
        <source>点阵暂不支持全字库，请选择小字库(部分汉字)</source>
        <translation>-dot does not support full fonts yet; choose the small font (selected Chinese characters)</translation>
    </message>
    <message>
        <source>点阵全字库超出字库缓冲区，没有生成</source>
        <translation>-dot full font exceeds the font buffer; not generated</translation>
    </message>
    <message>
        <source>点阵的字符表已满(512项)，后面的</source>
        <translation>-dot character table is full (512 entries); the remaining </translation>
    </message>
    <message>
        <source>个字符没有生成</source>
        <translation> characters were not generated</translation>
    </message>
    <message>
        <source>点阵的字符数据超出小字库的空间(</source>
        <translation>-dot character data exceeds the small font space (</translation>
    </message>
    <message>
        <source>字节)，后面的</source>
        <translation> bytes); the remaining </translation>
    </message>
    <message>
        <source>开始下载: </source>
        <translation>Starting download: </translation>
    </message>
    <message>
        <source> 文件没有下载成功,请重新启动下载.</source>
        <translation> file was not downloaded; please restart the download.</translation>
    </message>
    <message>
        <source>下载完成</source>
        <translation>Download complete</translation>
    </message>
    <message>
        <source>码表行的字太多(最多1530个): =</source>
        <translation>Too many characters in a code table line (at most 1530): =</translation>
    </message>
    <message>
        <source>码表文件太大: </source>
        <translation>Code table file too large: </translation>
    </message>
    <message>
        <source> 字节,不能超过65535字节,请减少码表文字!</source>
        <translation> bytes; it cannot exceed 65535 bytes. Please reduce the code table text!</translation>
    </message>
    <message>
        <source>您选择了:</source>
        <translation>You selected:</translation>
    </message>
    <message>
        <source>根据网速不同，下载可能需要几秒到几分钟的时间，请耐心等待...</source>
        <translation>Depending on your network speed, the download may take from a few seconds to a few minutes; please wait...</translation>
    </message>
    <message>
        <source>开始下载.........</source>
        <translation>Starting download.........</translation>
    </message>
    <message>
        <source>下载完成，开始解包</source>
        <translation>Download complete; unpacking</translation>
    </message>
    <message>
        <source>检测是否有版本升级...</source>
        <translation>Checking for updates...</translation>
    </message>
    <message>
        <source>下载原始数据文件...</source>
        <translation>Downloading original data file...</translation>
    </message>
    <message>
        <source>default.bin 文件没有下载成功,请重新启动下载.</source>
        <translation>default.bin file was not downloaded; please restart the download.</translation>
    </message>
    <message>
        <source>下载升级程序...</source>
        <translation>Downloading upgrade...</translation>
    </message>
    <message>
        <source>新版本已下载到 </source>
        <translation>The new version was downloaded to </translation>
    </message>
    <message>
        <source> ，但当前用户不能替换 </source>
        <translation> , but the current user cannot replace </translation>
    </message>
    <message>
        <source> ，请用它手动替换程序文件。</source>
        <translation> ; please replace the program file with it manually.</translation>
    </message>
    <message>
        <source>语法描述：</source>
        <translation>Syntax:</translation>
    </message>
    <message>
        <source>切换横屏</source>
        <translation>Switch to Landscape</translation>
    </message>
    <message>
        <source>切换竖屏</source>
        <translation>Switch to Portrait</translation>
    </message>
    <message>
        <source>是否要全部删除当前语句?</source>
        <translation>Delete all current statements?</translation>
    </message>
    <message>
        <source>语句列表已满(最多</source>
        <translation>Statement list is full (at most </translation>
    </message>
    <message>
        <source>条语句), 不能再添加语句!</source>
        <translation> statements); no more statements can be added!</translation>
    </message>
    <message>
        <source>语句超过</source>
        <translation>More than </translation>
    </message>
    <message>
        <source>条, 辅助设计无法容纳, 语句列表保持不变!</source>
        <translation> statements; the Designer cannot hold them. The statement list is unchanged!</translation>
    </message>
    <message>
        <source>语法描述:</source>
        <translation>Syntax:</translation>
    </message>
    <message>
        <source>参数:</source>
        <translation>Parameters:</translation>
    </message>
    <message>
        <source>备注:</source>
        <translation>Remarks:</translation>
    </message>
    <message>
        <source>语句组必须以 SXY 等设置左上角坐标的语句开头</source>
        <translation>A statement group must start with a statement that sets the top-left coordinate, such as SXY</translation>
    </message>
    <message>
        <source>语句组必须以 SXY(0,0); 语句结尾</source>
        <translation>A statement group must end with the statement SXY(0,0);</translation>
    </message>
    <message>
        <source>控件</source>
        <translation>Widget</translation>
    </message>
    <message>
        <source>保存失败!语句超过1024字节,请减少!</source>
        <translation>Save failed! Statements exceed 1024 bytes; please shorten them!</translation>
    </message>
    <message>
        <source>保存失败!波特率不是115200时第1页的存储区还要存放波特率设置&quot;</source>
        <translation>Save failed! When the baud rate is not 115200, the storage of page 1 also holds the baud rate setting &quot;</translation>
    </message>
    <message>
        <source>&quot;,第1页的语句不能超过</source>
        <translation>&quot;; the statements of page 1 cannot exceed </translation>
    </message>
    <message>
        <source>字节,请减少!</source>
        <translation> bytes; please shorten them!</translation>
    </message>
    <message>
        <source>您没有预先点击批界面序号按钮,已确定修改的批界面编号,当前语句属于临时使用,无法存储!</source>
        <translation>You did not first click a page number button to fix which page you are editing; the current statements are only temporary and cannot be stored!</translation>
    </message>
    <message>
        <source>导入老版本批界面数据将清除现在正在设计的所有批界面数据,请确定是否继续导入老版本数据!</source>
        <translation>Importing old-version page data clears all page data you are designing now. Please confirm that you want to continue importing the old-version data!</translation>
    </message>
    <message>
        <source>所选文件不是Page1.str: </source>
        <translation>The selected file is not Page1.str: </translation>
    </message>
    <message>
        <source>: 文件太大,不是老版本批界面数据,没有导入</source>
        <translation>: file too large, not old-version page data; not imported</translation>
    </message>
    <message>
        <source>: 少于三行,没有语句,第</source>
        <translation>: fewer than three lines, no statements; page </translation>
    </message>
    <message>
        <source>页没有导入</source>
        <translation> not imported</translation>
    </message>
    <message>
        <source>: 语句有</source>
        <translation>: statements are </translation>
    </message>
    <message>
        <source>字节,超过第</source>
        <translation> bytes, more than the limit of page </translation>
    </message>
    <message>
        <source>页的</source>
        <translation> (</translation>
    </message>
    <message>
        <source>字节,没有导入</source>
        <translation> bytes); not imported</translation>
    </message>
    <message>
        <source>以下老版本批界面数据没有导入:</source>
        <translation>The following old-version page data was not imported:</translation>
    </message>
    <message>
        <source>请先连接串口液晶屏再发送指令!</source>
        <translation>Connect the serial display before sending statements!</translation>
    </message>
    <message>
        <source>命令已经超出串口屏缓冲区，后面的指令可能无法正确执行!</source>
        <translation>The statements exceed the display&apos;s buffer; the later statements may not execute correctly!</translation>
    </message>
    <message>
        <source>已经发现:</source>
        <translation>File:</translation>
    </message>
    <message>
        <source> 文件存在，是否覆盖？</source>
        <translation> already exists. Overwrite it?</translation>
    </message>
    <message>
        <source>图片超过512幅,此文件未列入: </source>
        <translation>More than 512 pictures; this file was not listed: </translation>
    </message>
    <message>
        <source>图片文件无法读取,已跳过: </source>
        <translation>Picture file cannot be read; skipped: </translation>
    </message>
    <message>
        <source>图片文件已损坏,缺少的部分显示为灰色: </source>
        <translation>Picture file is damaged; the missing parts are shown in grey: </translation>
    </message>
    <message>
        <source>编号文件名只能是1到512,此文件未列入: </source>
        <translation>Numbered file names must be 1 to 512; this file was not listed: </translation>
    </message>
    <message>
        <source>只能加入jpg或gif图片,此文件未加入: </source>
        <translation>Only jpg or gif pictures can be added; this file was not added: </translation>
    </message>
    <message>
        <source>只能加入jpg图片,此文件未加入: </source>
        <translation>Only jpg pictures can be added; this file was not added: </translation>
    </message>
    <message>
        <source>图片数据生成已停止,文件未改动</source>
        <translation>Picture data generation stopped; files unchanged</translation>
    </message>
    <message>
        <source>图片太大(宽度须小于5000,高度须小于1500),未生成: </source>
        <translation>Picture too large (width must be under 5000, height under 1500); not generated: </translation>
    </message>
    <message>
        <source>图片数据已满,此图片未生成: </source>
        <translation>Picture data is full; this picture was not generated: </translation>
    </message>
    <message>
        <source>生成完成!</source>
        <translation>Generation complete!</translation>
    </message>
    <message>
        <source>图片生成完成!</source>
        <translation>Picture generation complete!</translation>
    </message>
    <message>
        <source>写入已停止,卡上的数据不完整</source>
        <translation>Writing stopped; the data on the card is incomplete</translation>
    </message>
    <message>
        <source>SD(TF)写入错误:</source>
        <translation>SD(TF) write error:</translation>
    </message>
    <message>
        <source>个扇区读回的数据与写入的不同,第一个地址:</source>
        <translation> sectors read back differently from what was written; first address:</translation>
    </message>
    <message>
        <source>格式化LMX盘:</source>
        <translation>Formatting LMX disk:</translation>
    </message>
    <message>
        <source>字节</source>
        <translation> bytes</translation>
    </message>
    <message>
        <source>格式化完成!</source>
        <translation>Formatting complete!</translation>
    </message>
    <message>
        <source>写入完成</source>
        <translation>Writing complete</translation>
    </message>
    <message>
        <source>写入完成,请拔下tf卡!</source>
        <translation>Writing complete; please remove the TF card!</translation>
    </message>
    <message>
        <source>SD(TF)写入错误,地址:</source>
        <translation>SD(TF) write error, address:</translation>
    </message>
    <message>
        <source> 不存在,请先生成SD卡Flush升级数据</source>
        <translation> does not exist; generate the SD card Flush upgrade data first</translation>
    </message>
    <message>
        <source>格式化失败</source>
        <translation>Formatting failed</translation>
    </message>
    <message>
        <source>写入失败</source>
        <translation>Writing failed</translation>
    </message>
    <message>
        <source>需要先连接串口屏,才能生成!</source>
        <translation>The display must be connected before generating!</translation>
    </message>
    <message>
        <source>升级数据生成已停止,文件未改动</source>
        <translation>Upgrade data generation stopped; files unchanged</translation>
    </message>
    <message>
        <source>插入Lumetra的TF卡,等待系统识别...</source>
        <translation>Insert the Lumetra TF card and wait for the system to recognise it...</translation>
    </message>
    <message>
        <source>发现TF卡:</source>
        <translation>TF card found:</translation>
    </message>
    <message>
        <source>发现TF卡.....</source>
        <translation>TF card found.....</translation>
    </message>
    <message>
        <source>大小：</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>类型：标准U盘或SD卡</source>
        <translation>Type: standard USB drive or SD card</translation>
    </message>
    <message>
        <source>发现带有文件系统的TF卡(大小:</source>
        <translation>Found a TF card with a file system (size:</translation>
    </message>
    <message>
        <source>字节),需要格式化</source>
        <translation> bytes); formatting required</translation>
    </message>
    <message>
        <source>未格式化的盘(RAW)    </source>
        <translation>Unformatted disk (RAW)    </translation>
    </message>
    <message>
        <source>发现LMX盘,大小:</source>
        <translation>LMX disk found, size:</translation>
    </message>
    <message>
        <source>LMX盘大小：</source>
        <translation>LMX disk size:</translation>
    </message>
    <message>
        <source>不需要格式化</source>
        <translation>No formatting needed</translation>
    </message>
    <message>
        <source>需要格式化,请点击按钮格式化!</source>
        <translation>Formatting required; click the button to format!</translation>
    </message>
    <message>
        <source>数据写入:</source>
        <translation>Writing data:</translation>
    </message>
    <message>
        <source>第%1扇区连续%2次校验错误,传输中止,请检查连接或者增大延时值后再次上传!</source>
        <translation>Sector %1 failed its check value %2 times in a row; the transfer was stopped. Check the connection or increase the delay, then upload again.</translation>
    </message>
    <message>
        <source>第%1页的语句超过1023字节,超出的部分没有写入ROM映像</source>
        <translation>The statements of page %1 are longer than 1023 bytes; the excess was not written into the ROM image.</translation>
    </message>
    <message>
        <source>工程文件的文件夹 %1 不存在, 保存工程时会失败; 请先建立这个文件夹, 或者用&quot;另存工程文件&quot;另选位置.</source>
        <translation>The project file&apos;s folder %1 does not exist, so saving the project will fail. Create the folder first, or choose another place with &quot;Save Project As&quot;.</translation>
    </message>
    <message>
        <source>图片文件太大,此文件未加入: </source>
        <translation>The picture file is too large and was not added: </translation>
    </message>
    <message>
        <source>请先打开一个工程!</source>
        <translation>Open a project first!</translation>
    </message>
    <message>
        <source>工程数据生成失败，没有启动模拟显示屏!</source>
        <translation>Making the project data failed; the emulated display was not started!</translation>
    </message>
</context>
<context>
    <name>panelcraft::emu::EmuWindow</name>
    <message>
        <source>模拟显示屏</source>
        <translation>Emulated display</translation>
    </message>
    <message>
        <source>放大(&amp;Z):</source>
        <translation>&amp;Zoom:</translation>
    </message>
    <message>
        <source>串口线路</source>
        <translation>Serial line</translation>
    </message>
    <message>
        <source>您的程序打开这个串口路径, 就像打开一个真正的串口屏的串口.</source>
        <translation>Your program opens this port path as it opens the serial port of a real display.</translation>
    </message>
    <message>
        <source>是, 字节按波特率所需的时间传送</source>
        <translation>Yes, bytes take the time the baud rate gives them</translation>
    </message>
    <message>
        <source>否, 尽快传送</source>
        <translation>No, as fast as possible</translation>
    </message>
    <message>
        <source>串口路径:</source>
        <translation>Port path:</translation>
    </message>
    <message>
        <source>波特率:</source>
        <translation>Baud rate:</translation>
    </message>
    <message>
        <source>按波特率限速:</source>
        <translation>Paced to the baud rate:</translation>
    </message>
    <message>
        <source>收到字节:</source>
        <translation>Bytes in:</translation>
    </message>
    <message>
        <source>发出字节:</source>
        <translation>Bytes out:</translation>
    </message>
    <message>
        <source>状态:</source>
        <translation>State:</translation>
    </message>
    <message>
        <source>存储器</source>
        <translation>Memory</translation>
    </message>
    <message>
        <source>内存: %1M   固件版本: V%2</source>
        <translation>Memory: %1M   Firmware version: V%2</translation>
    </message>
    <message>
        <source>收发日志</source>
        <translation>Line log</translation>
    </message>
    <message>
        <source>收发日志(&amp;L):</source>
        <translation>Line &amp;log:</translation>
    </message>
    <message>
        <source>保存画面(&amp;S)...</source>
        <translation>&amp;Save screen...</translation>
    </message>
    <message>
        <source>清除日志(&amp;C)</source>
        <translation>&amp;Clear log</translation>
    </message>
    <message>
        <source>复位显示屏(&amp;R)</source>
        <translation>&amp;Reset display</translation>
    </message>
    <message>
        <source>断电再上电: 画面清除, 存储器的数据保留.</source>
        <translation>Power off and on again: the screen is cleared, the data in the memory stays.</translation>
    </message>
    <message>
        <source>擦除存储器(&amp;E)</source>
        <translation>&amp;Erase memory</translation>
    </message>
    <message>
        <source>说明(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>保存画面</source>
        <translation>Save screen</translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <source>擦除存储器</source>
        <translation>Erase memory</translation>
    </message>
    <message>
        <source>擦除模拟显示屏存储器的全部数据?</source>
        <translation>Erase all data in the emulated display&apos;s memory?</translation>
    </message>
    <message>
        <source>模拟显示屏像一个真正的串口屏一样应答: 设备信息查询, 波特率切换, 数据上传和校验值; 其他语句在它的虚拟显示屏上执行, 与设计器和 panelcraft-cli run 画的完全一样. 显示屏不认识的语句在日志中显示为&quot;忽略&quot;.

触摸不模拟: 串口屏按下触摸区时回复的格式没有规定, 所以这里不发送触摸回复.

关闭窗口就结束模拟显示屏, 并删除串口路径.</source>
        <translation>The emulated display answers as a real display does: the device information query, the baud rate switch, data upload and check values; every other statement runs on its virtual display, drawn exactly as the designer and panelcraft-cli run draw it. Statements the display does not know show in the log as &quot;Ignored&quot;.

Touch is not emulated: what a display sends back when a touch area is pressed is not specified, so no touch replies are sent here.

Closing the window ends the emulated display and removes the port path.</translation>
    </message>
    <message>
        <source>收: %1</source>
        <translation>In: %1</translation>
    </message>
    <message>
        <source>忽略: %1</source>
        <translation>Ignored: %1</translation>
    </message>
    <message>
        <source>噪声: 线路的波特率 %1 与显示屏的不同</source>
        <translation>Noise: the line&apos;s baud rate %1 differs from the display&apos;s</translation>
    </message>
    <message>
        <source>数据块已写入</source>
        <translation>Data block written</translation>
    </message>
    <message>
        <source>数据块校验错误, 没有写入</source>
        <translation>Data block check value wrong, not written</translation>
    </message>
    <message>
        <source>发: %1</source>
        <translation>Out: %1</translation>
    </message>
    <message>
        <source>  (%1 次)</source>
        <translation>  (%1 times)</translation>
    </message>
    <message>
        <source>... %1 条记录因日志已满而丢弃</source>
        <translation>... %1 entries dropped because the log was full</translation>
    </message>
    <message>
        <source>显示屏已挂断 (注入的故障)</source>
        <translation>The display hung up (an injected fault)</translation>
    </message>
    <message>
        <source>运行中</source>
        <translation>Running</translation>
    </message>
</context>
<context>
    <name>panelcraft::emu::ScreenView</name>
    <message>
        <source>显示屏画面</source>
        <translation>Display screen</translation>
    </message>
    <message>
        <source>%1 x %2 像素</source>
        <translation>%1 x %2 pixels</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::AsciiFontDialogWindow</name>
    <message>
        <source>设置ASC字体参数</source>
        <translation>ASCII Font Settings</translation>
    </message>
    <message>
        <source>强制等宽</source>
        <translation>Force fixed width</translation>
    </message>
    <message>
        <source>使用全部asc字符</source>
        <translation>Use all ASCII characters</translation>
    </message>
    <message>
        <source>使用部分asc字符</source>
        <translation>Use some ASCII characters</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::CCodeDialog</name>
    <message>
        <source>C代码生成器</source>
        <translation>C Code Generator</translation>
    </message>
    <message>
        <source>LMX 语句(&amp;L)</source>
        <translation>&amp;LMX statements</translation>
    </message>
    <message>
        <source>转换方案:</source>
        <translation>Conversion options:</translation>
    </message>
    <message>
        <source>标准GB2312汉字(适用于支持GB2312编码的编辑器)</source>
        <translation>Standard GB2312 Chinese (for editors that support GB2312)</translation>
    </message>
    <message>
        <source>16进制转义汉字(适用于只支持unicode的编辑器)</source>
        <translation>Hex-escaped Chinese (for editors that support only Unicode)</translation>
    </message>
    <message>
        <source>汉字转换方式(&amp;M):</source>
        <translation>Chinese text &amp;mode:</translation>
    </message>
    <message>
        <source>标准C语句方案</source>
        <translation>Standard C statements</translation>
    </message>
    <message>
        <source>Anduino语句方案</source>
        <translation>Anduino statements</translation>
    </message>
    <message>
        <source>语句方案(&amp;P):</source>
        <translation>Statement &amp;style:</translation>
    </message>
    <message>
        <source>强制单行脚本</source>
        <translation>Force single-line script</translation>
    </message>
    <message>
        <source>转换成C代码(&amp;C)</source>
        <translation>&amp;Convert to C Code</translation>
    </message>
    <message>
        <source>C代码</source>
        <translation>C Code</translation>
    </message>
    <message>
        <source>复制到剪贴板(&amp;O)</source>
        <translation>C&amp;opy to Clipboard</translation>
    </message>
    <message>
        <source>保存到文件(&amp;F)...</source>
        <translation>Save to &amp;File...</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>保存C代码</source>
        <translation>Save C Code</translation>
    </message>
    <message>
        <source>C 源文件 (*.c *.h *.ino);;所有文件 (*)</source>
        <translation>C source files (*.c *.h *.ino);;All files (*)</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::CategoryHeader</name>
    <message>
        <source>▸ </source>
        <translation>▸ </translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::CharacterPagePicker</name>
    <message>
        <source>选择字符或页面</source>
        <translation>Select Character or Page</translation>
    </message>
    <message>
        <source>选择字符：</source>
        <translation>Select a character:</translation>
    </message>
    <message>
        <source>点击触摸按钮后，累加下列字符进输入缓冲区：</source>
        <translation>When the touch button is pressed, append the following character to the input buffer:</translation>
    </message>
    <message>
        <source>空格</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>也可以是下面三个控制符：</source>
        <translation>It can also be one of these three control characters:</translation>
    </message>
    <message>
        <source>退格(Back)</source>
        <translation>Backspace (Back)</translation>
    </message>
    <message>
        <source>清除(CE)</source>
        <translation>Clear (CE)</translation>
    </message>
    <message>
        <source>输入完成(CR)</source>
        <translation>Input Done (CR)</translation>
    </message>
    <message>
        <source>选择页面：</source>
        <translation>Select a page:</translation>
    </message>
    <message>
        <source>点击触摸按钮后，跳转到指定页面：</source>
        <translation>When the touch button is pressed, go to this page:</translation>
    </message>
    <message>
        <source>选择页面</source>
        <translation>Select page</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::ChineseFontDialogWindow</name>
    <message>
        <source>编辑汉字设置</source>
        <translation>Chinese Character Font Settings</translation>
    </message>
    <message>
        <source>汉字字体演示  </source>
        <translation>Chinese font preview  </translation>
    </message>
    <message>
        <source>使用全部GB2312汉字(6763个汉字+682个全角字符)</source>
        <translation>Use all GB2312 Chinese characters (6763 Chinese characters + 682 full-width characters)</translation>
    </message>
    <message>
        <source>使用全部GBK汉字(21003个汉字与字符,含简繁体以及生僻字)</source>
        <translation>Use all GBK Chinese characters (21003 characters and symbols, incl. simplified, traditional and rare characters)</translation>
    </message>
    <message>
        <source>使用部分汉字</source>
        <translation>Use some Chinese characters</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::ColourPicker</name>
    <message>
        <source>选择颜色</source>
        <translation>Select Colour</translation>
    </message>
    <message>
        <source>注意:</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>64个快捷颜色号对应的颜色,受SCC语句执行而改变,因此请选择对应的颜色号;</source>
        <translation>The colours of the 64 quick colour numbers change when SCC statements run, so select the corresponding colour number;</translation>
    </message>
    <message>
        <source>颜色号对应的颜色受SCC语句执行顺序而变,因此当前颜色未必是实际颜色!</source>
        <translation>The colour of a colour number depends on the order in which SCC statements run, so the current colour may not be the actual colour.</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::ConnectionWindow</name>
    <message>
        <source>串口连接</source>
        <translation>Serial Connection</translation>
    </message>
    <message>
        <source>请使用PL2303、CH340、FT232主控的USBTTL串口线!</source>
        <translation>Please use a USB-TTL serial cable with a PL2303, CH340 or FT232 chip.</translation>
    </message>
    <message>
        <source>连接日志</source>
        <translation>Connection Log</translation>
    </message>
    <message>
        <source>自动连接</source>
        <translation>Auto Connect</translation>
    </message>
    <message>
        <source>自动连接(&amp;A)</source>
        <translation>&amp;Auto Connect</translation>
    </message>
    <message>
        <source>依次测试每个串口的每个波特率, 直到发现串口屏</source>
        <translation>Tries every baud rate on every serial port until a display is found</translation>
    </message>
    <message>
        <source>停止(&amp;P)</source>
        <translation>Sto&amp;p</translation>
    </message>
    <message>
        <source>手动连接</source>
        <translation>Manual Connect</translation>
    </message>
    <message>
        <source>串口(&amp;C):</source>
        <translation>&amp;Serial port:</translation>
    </message>
    <message>
        <source>波特率(&amp;B):</source>
        <translation>&amp;Baud rate:</translation>
    </message>
    <message>
        <source>延时值越大，传输速度越慢，但越稳定，范围3~150；默认：3</source>
        <translation>The larger the delay, the slower but more reliable the transfer; range 3~150, default: 3</translation>
    </message>
    <message>
        <source>延时值(&amp;D)：</source>
        <translation>&amp;Delay:</translation>
    </message>
    <message>
        <source>连接后，不强制使用115200，常用于透传等只允许低速通讯的情况</source>
        <translation>Keep the rate after connecting (no switch to 115200)</translation>
    </message>
    <message>
        <source>错误检测(&amp;E)</source>
        <translation>&amp;Error Check</translation>
    </message>
    <message>
        <source>看屏上的信息确认发送, 看连接日志确认接收</source>
        <translation>Check the display&apos;s screen to confirm sending and the connection log to confirm receiving</translation>
    </message>
    <message>
        <source>连接中，请稍等.....</source>
        <translation>Connecting, please wait.....</translation>
    </message>
    <message>
        <source>串口屏信息</source>
        <translation>Display Info</translation>
    </message>
    <message>
        <source>序列号: %1
分辨率: %2X%3
内存: %4M
固件版本: V%5</source>
        <translation>Serial number: %1
Resolution: %2X%3
Memory: %4M
Firmware version: V%5</translation>
    </message>
    <message>
        <source>串口屏未连接</source>
        <translation>Display not connected</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::ConsoleWindow</name>
    <message>
        <source>批界面编辑/命令发送</source>
        <translation>Page Editor / Send Statements</translation>
    </message>
    <message>
        <source>选择老Panelcraft目录下/src/page1.str的数据文件</source>
        <translation>Select the data file /src/page1.str in the old Panelcraft folder</translation>
    </message>
    <message>
        <source>老格式数据 (page1.str Page1.str PAGE1.STR)</source>
        <translation>Old format data (page1.str Page1.str PAGE1.STR)</translation>
    </message>
    <message>
        <source>批界面列表:</source>
        <translation>Pages:</translation>
    </message>
    <message>
        <source>批界面列表</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>数据接收区:</source>
        <translation>Received data:</translation>
    </message>
    <message>
        <source>数据接收区</source>
        <translation>Received data</translation>
    </message>
    <message>
        <source>命令发送/批界面内容编辑:</source>
        <translation>Send statements / edit page content:</translation>
    </message>
    <message>
        <source>语句编辑区</source>
        <translation>Statement editor</translation>
    </message>
    <message>
        <source>批界面编号:</source>
        <translation>Page number:</translation>
    </message>
    <message>
        <source>名称(&amp;N):</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>存入批界面(&amp;W)</source>
        <translation>&amp;Write to Page</translation>
    </message>
    <message>
        <source>将语句导入&quot;辅助设计&quot;界面进行设计</source>
        <translation>Import the statements into the &quot;Designer&quot; to design them</translation>
    </message>
    <message>
        <source>串口发送(&amp;S)</source>
        <translation>&amp;Send to Serial Port</translation>
    </message>
    <message>
        <source>常用工具:</source>
        <translation>Common tools:</translation>
    </message>
    <message>
        <source>导入老版本批界面数据</source>
        <translation>Import old-version page data</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>清屏</source>
        <translation>Clear Screen</translation>
    </message>
    <message>
        <source>亮度最大</source>
        <translation>Maximum brightness</translation>
    </message>
    <message>
        <source>亮度</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>触摸屏校准</source>
        <translation>Calibrate touch screen</translation>
    </message>
    <message>
        <source>校准</source>
        <translation>Calibrate</translation>
    </message>
    <message>
        <source>触摸屏绘图测试</source>
        <translation>Touch screen drawing test</translation>
    </message>
    <message>
        <source>绘图</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>显示触摸屏当前信息</source>
        <translation>Show current touch screen information</translation>
    </message>
    <message>
        <source>信息</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>显示SD卡的第一幅图</source>
        <translation>Show the first picture on the SD card</translation>
    </message>
    <message>
        <source>SD图</source>
        <translation>SD Picture</translation>
    </message>
    <message>
        <source>进入终端模式</source>
        <translation>Enter terminal mode</translation>
    </message>
    <message>
        <source>终端</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>将当前编辑的命令生成C语言语句</source>
        <translation>Generate C statements from the statements being edited</translation>
    </message>
    <message>
        <source>C代码</source>
        <translation>C Code</translation>
    </message>
    <message>
        <source>以下字符不能用GBK编码表示, 请修改: </source>
        <translation>The following characters cannot be encoded in GBK; please change them: </translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::DesignerWindow</name>
    <message>
        <source>辅助设计</source>
        <translation>Designer</translation>
    </message>
    <message>
        <source>是否放弃已经编辑的页面语句？(使用结束设计，可将设计语句存入串口命令发送区)</source>
        <translation>Discard the page statements you have edited? (Use End Design to store the designed statements in the serial statement send area.)</translation>
    </message>
    <message>
        <source>当前语句：</source>
        <translation>Current statement:</translation>
    </message>
    <message>
        <source>当前语句</source>
        <translation>Current statement</translation>
    </message>
    <message>
        <source>语法描述：</source>
        <translation>Syntax:</translation>
    </message>
    <message>
        <source>语法描述</source>
        <translation>Syntax</translation>
    </message>
    <message>
        <source>控件(语句组):</source>
        <translation>Widget (statement group):</translation>
    </message>
    <message>
        <source>控件(语句组)</source>
        <translation>Widget (statement group)</translation>
    </message>
    <message>
        <source>直接修改</source>
        <translation>Edit Directly</translation>
    </message>
    <message>
        <source>界面辅助设计</source>
        <translation>Design Visually</translation>
    </message>
    <message>
        <source>页面基本属性</source>
        <translation>Page Properties</translation>
    </message>
    <message>
        <source>切换竖屏</source>
        <translation>Switch to Portrait</translation>
    </message>
    <message>
        <source>模拟显示</source>
        <translation>Simulate</translation>
    </message>
    <message>
        <source>执行命令</source>
        <translation>Run Statements</translation>
    </message>
    <message>
        <source>结束设计</source>
        <translation>End Design</translation>
    </message>
    <message>
        <source>缩放(&amp;Z):</source>
        <translation>&amp;Zoom:</translation>
    </message>
    <message>
        <source>%1×</source>
        <translation>%1×</translation>
    </message>
    <message>
        <source>全部清空</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>删除当前行</source>
        <translation>Delete Current Line</translation>
    </message>
    <message>
        <source>复制当前行</source>
        <translation>Copy Current Line</translation>
    </message>
    <message>
        <source>转换成C语句</source>
        <translation>Convert to C Statements</translation>
    </message>
    <message>
        <source>撤销 (Ctrl+Z)</source>
        <translation>Undo (Ctrl+Z)</translation>
    </message>
    <message>
        <source>重做 (Ctrl+Y)</source>
        <translation>Redo (Ctrl+Y)</translation>
    </message>
    <message>
        <source>语句列表(&amp;L):</source>
        <translation>Statement &amp;list:</translation>
    </message>
    <message>
        <source>语句列表</source>
        <translation>Statement list</translation>
    </message>
    <message>
        <source>参数(&amp;P):</source>
        <translation>&amp;Parameters:</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>…</source>
        <translation>…</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>选择 %1</source>
        <translation>Select %1</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::FacePreview</name>
    <message>
        <source>此字体没有安装, 生成时使用: </source>
        <translation>This font is not installed; generating with: </translation>
    </message>
    <message>
        <source>已安装的字体</source>
        <translation>Font is installed</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::FlowChart</name>
    <message>
        <source>设计流程</source>
        <translation>Design Flow</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>打开/创建一个工程</source>
        <translation>Open/Create a Project</translation>
    </message>
    <message>
        <source>串口连接屏获取参数</source>
        <translation>Connect Display to Read Parameters</translation>
    </message>
    <message>
        <source>手工设置参数</source>
        <translation>Set Parameters Manually</translation>
    </message>
    <message>
        <source>设置工程项目的基本参数</source>
        <translation>Set Basic Project Parameters</translation>
    </message>
    <message>
        <source>设置本项目所使用的字体</source>
        <translation>Set Project Fonts</translation>
    </message>
    <message>
        <source>设置本项目所使用的图片</source>
        <translation>Set Project Pictures</translation>
    </message>
    <message>
        <source>编辑批界面/命令发送</source>
        <translation>Edit Pages / Send Statements</translation>
    </message>
    <message>
        <source>界面模拟设计</source>
        <translation>Simulate Page Design</translation>
    </message>
    <message>
        <source>生成C代码</source>
        <translation>Generate C Code</translation>
    </message>
    <message>
        <source>将数据上传到串口屏</source>
        <translation>Upload Data to Display</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::FontRunWindow</name>
    <message>
        <source>字库生产</source>
        <translation>Font Generation</translation>
    </message>
    <message>
        <source>生成日志</source>
        <translation>Generation Log</translation>
    </message>
    <message>
        <source>生成日志:
</source>
        <translation>Generation log:
</translation>
    </message>
    <message>
        <source>生成的字形</source>
        <translation>Generated Glyphs</translation>
    </message>
    <message>
        <source>生成所有点阵(&amp;G)</source>
        <translation>&amp;Generate All Bitmap Fonts</translation>
    </message>
    <message>
        <source>停止(&amp;S)</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>%1 个字形: </source>
        <translation>%1 glyphs: </translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::FontSettingsWindow</name>
    <message>
        <source>字符点阵设置</source>
        <translation>Bitmap Font Settings</translation>
    </message>
    <message>
        <source>12点阵</source>
        <translation>12-dot</translation>
    </message>
    <message>
        <source>12点阵汉字(内置)</source>
        <translation>12-dot Chinese characters (built-in)</translation>
    </message>
    <message>
        <source>5*7ASC标准字符(内置)</source>
        <translation>5*7 standard ASCII characters (built-in)</translation>
    </message>
    <message>
        <source>16点阵</source>
        <translation>16-dot</translation>
    </message>
    <message>
        <source>16点阵汉字(内置)</source>
        <translation>16-dot Chinese characters (built-in)</translation>
    </message>
    <message>
        <source>8*16ASC标准字符(内置)</source>
        <translation>8*16 standard ASCII characters (built-in)</translation>
    </message>
    <message>
        <source>启用GBK16全字库</source>
        <translation>Enable GBK16 full font</translation>
    </message>
    <message>
        <source>说明： 需要设置完成上面的8项内容，才能生成点阵数据！</source>
        <translation>Note: all 8 items above must be set before the bitmap font data can be generated.</translation>
    </message>
    <message>
        <source>生成(&amp;G)</source>
        <translation>&amp;Generate</translation>
    </message>
    <message>
        <source>点阵</source>
        <translation>-dot</translation>
    </message>
    <message>
        <source>12*24点阵的半角ASC字符</source>
        <translation>12*24-dot half-width ASCII characters</translation>
    </message>
    <message>
        <source>16*32点阵的半角ASC字符</source>
        <translation>16*32-dot half-width ASCII characters</translation>
    </message>
    <message>
        <source>24*48点阵的半角ASC字符</source>
        <translation>24*48-dot half-width ASCII characters</translation>
    </message>
    <message>
        <source>32*64点阵的半角ASC字符</source>
        <translation>32*64-dot half-width ASCII characters</translation>
    </message>
    <message>
        <source>点阵小字库</source>
        <translation>-dot small font</translation>
    </message>
    <message>
        <source>字体:</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source> 设置</source>
        <translation> settings</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::GifWindow</name>
    <message>
        <source>选择一个GIF图形文件</source>
        <translation>Select a GIF Picture File</translation>
    </message>
    <message>
        <source>GIF图形文件 (*.gif)</source>
        <translation>GIF picture files (*.gif)</translation>
    </message>
    <message>
        <source>第一步：选择需要转换的GIF文件</source>
        <translation>Step 1: Select the GIF file to convert</translation>
    </message>
    <message>
        <source>第二步：转换</source>
        <translation>Step 2: Convert</translation>
    </message>
    <message>
        <source>第三步：存入图片目录</source>
        <translation>Step 3: Save to the picture folder</translation>
    </message>
    <message>
        <source>查看图片</source>
        <translation>View Pictures</translation>
    </message>
    <message>
        <source>重要说明：</source>
        <translation>Important:</translation>
    </message>
    <message>
        <source>    由于LMX串口屏受单片机内存的限制，无法支持图片透明，故部分透明GIF将无法正确显示，请尽可能选择不带透明的动态GIF使用。</source>
        <translation>    Because the LMX display is limited by the microcontroller&apos;s memory, it cannot show transparency in pictures, so some transparent GIFs will not display correctly. Please use animated GIFs without transparency wherever possible.</translation>
    </message>
    <message>
        <source>GIF动画</source>
        <translation>GIF animation</translation>
    </message>
    <message>
        <source>转换后的图片</source>
        <translation>Converted picture</translation>
    </message>
    <message>
        <source>无法读取GIF文件: </source>
        <translation>Cannot read the GIF file: </translation>
    </message>
    <message>
        <source>请先选择一个GIF文件(第一步)</source>
        <translation>Please select a GIF file first (step 1).</translation>
    </message>
    <message>
        <source>%1 帧, %2 x %3</source>
        <translation>%1 frames, %2 x %3</translation>
    </message>
    <message>
        <source>请先转换(第二步)</source>
        <translation>Please convert first (step 2).</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::ImeWindow</name>
    <message>
        <source>输入法码表配置</source>
        <translation>Input Method Code Table Setup</translation>
    </message>
    <message>
        <source>生成码表文件(&amp;B)</source>
        <translation>Generate Code Ta&amp;ble File</translation>
    </message>
    <message>
        <source>下载(320X240)配置文本及图片资源</source>
        <translation>Download Key Layout Text and Pictures (320X240)</translation>
    </message>
    <message>
        <source>恢复默认文本</source>
        <translation>Restore Default Text</translation>
    </message>
    <message>
        <source>停止下载</source>
        <translation>Stop Download</translation>
    </message>
    <message>
        <source>按键配置文本</source>
        <translation>Key Layout Text</translation>
    </message>
    <message>
        <source>码表文本</source>
        <translation>Code Table Text</translation>
    </message>
    <message>
        <source>错误语句</source>
        <translation>Error Lines</translation>
    </message>
    <message>
        <source>按键配置文本(&amp;K)：</source>
        <translation>&amp;Key layout text:</translation>
    </message>
    <message>
        <source>码表文本(&amp;M)：</source>
        <translation>Code &amp;table text:</translation>
    </message>
    <message>
        <source>错误语句(&amp;E)：</source>
        <translation>&amp;Error lines:</translation>
    </message>
    <message>
        <source>第%1行: </source>
        <translation>Line %1: </translation>
    </message>
    <message>
        <source>pymb.bin: %1 字节, 错误语句 %2 行</source>
        <translation>pymb.bin: %1 bytes, %2 error lines</translation>
    </message>
    <message>
        <source>是否用默认的按键配置文本和内置码表替换编辑区的内容？</source>
        <translation>Replace the editors&apos; contents with the default key layout text and the built-in code table?</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::MainWindow</name>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>开始/设计流程</source>
        <translation>Start / Design Workflow</translation>
    </message>
    <message>
        <source>新建一个工程文件</source>
        <translation>New Project</translation>
    </message>
    <message>
        <source>打开一个工程文件</source>
        <translation>Open Project</translation>
    </message>
    <message>
        <source>关闭当前工程</source>
        <translation>Close Project</translation>
    </message>
    <message>
        <source>工程文件存盘</source>
        <translation>Save Project</translation>
    </message>
    <message>
        <source>另存工程文件</source>
        <translation>Save Project As</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>连接(&amp;L)</source>
        <translation>&amp;Link</translation>
    </message>
    <message>
        <source>串口连接</source>
        <translation>Serial Connection</translation>
    </message>
    <message>
        <source>命令发送</source>
        <translation>Send Statements</translation>
    </message>
    <message>
        <source>数据上传</source>
        <translation>Upload Data</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>工程参数</source>
        <translation>Project Settings</translation>
    </message>
    <message>
        <source>字体设置</source>
        <translation>Font Settings</translation>
    </message>
    <message>
        <source>图形编辑</source>
        <translation>Picture Editor</translation>
    </message>
    <message>
        <source>批界面编辑</source>
        <translation>Page Editor</translation>
    </message>
    <message>
        <source>辅助设计</source>
        <translation>Designer</translation>
    </message>
    <message>
        <source>工具(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>TF卡工具</source>
        <translation>TF Card Tool</translation>
    </message>
    <message>
        <source>C代码生成</source>
        <translation>Generate C Code</translation>
    </message>
    <message>
        <source>输入法码表工具</source>
        <translation>Input Method Code Table Tool</translation>
    </message>
    <message>
        <source>动态GIF转JPG</source>
        <translation>Animated GIF to JPG</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>选型手册</source>
        <translation>Selection Guide</translation>
    </message>
    <message>
        <source>说明书下载</source>
        <translation>Download Manuals</translation>
    </message>
    <message>
        <source>网站</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>公告</source>
        <translation>Notices</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>工程文件:</source>
        <translation>Project file:</translation>
    </message>
    <message>
        <source>未打开</source>
        <translation>Not open</translation>
    </message>
    <message>
        <source>串口屏未连接.</source>
        <translation>Display not connected.</translation>
    </message>
    <message>
        <source>刷新显示</source>
        <translation>Refresh Display</translation>
    </message>
    <message>
        <source>没有设置下载服务器 (--server 或 PANELCRAFT_SERVER), 无法打开网页.</source>
        <translation>No download server set (--server or PANELCRAFT_SERVER); cannot open the web page.</translation>
    </message>
    <message>
        <source>检测是否有版本升级...</source>
        <translation>Checking for updates...</translation>
    </message>
    <message>
        <source>界面语言</source>
        <translation>Interface Language</translation>
    </message>
    <message>
        <source>无法保存设置: </source>
        <translation>Cannot save the settings: </translation>
    </message>
    <message>
        <source>界面语言将在下次启动程序时改变。</source>
        <translation>The interface language changes the next time the program starts.</translation>
    </message>
    <message>
        <source>导出工程到文件夹(文本文件)</source>
        <translation>Export Project to Folder (Text Files)…</translation>
    </message>
    <message>
        <source>从文件夹导入工程</source>
        <translation>Import Project from Folder…</translation>
    </message>
    <message>
        <source>模拟显示屏(带窗口)</source>
        <translation>Emulated Display (with a Window)</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::MemoryBar</name>
    <message>
        <source>存储器占用</source>
        <translation>Memory usage</translation>
    </message>
    <message>
        <source>%1M 中已用约 %2%</source>
        <translation>About %2% of %1M used</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::NewProjectDialog</name>
    <message>
        <source>创建一个新的工程文件</source>
        <translation>Create a New Project File</translation>
    </message>
    <message>
        <source>选择工程文件</source>
        <translation>Choose Project File</translation>
    </message>
    <message>
        <source>工程名称:</source>
        <translation>Project name:</translation>
    </message>
    <message>
        <source>工程文件:</source>
        <translation>Project file:</translation>
    </message>
    <message>
        <source>创建</source>
        <translation>Create</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::ParameterEditor</name>
    <message>
        <source>工程文件参数编辑</source>
        <translation>Edit Project Parameters</translation>
    </message>
    <message>
        <source>工程文件参数</source>
        <translation>Project Parameters</translation>
    </message>
    <message>
        <source>参数名</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>参数值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>工程名称</source>
        <translation>Project name</translation>
    </message>
    <message>
        <source>串口波特率</source>
        <translation>Serial baud rate</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::PicturePicker</name>
    <message>
        <source>请选择图片</source>
        <translation>Select a Picture</translation>
    </message>
    <message>
        <source>说明:选择图形是使用的pic目录下的图片文件,不是编译的ROM图形数据,因此只有编译生成图形点阵后,才会统一!</source>
        <translation>Note: picture selection uses the picture files in the pic folder, not the compiled ROM picture data, so the two match only after the picture bitmaps are generated!</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>Picture</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::PictureWindow</name>
    <message>
        <source>图形编辑</source>
        <translation>Picture Editor</translation>
    </message>
    <message>
        <source>SD卡图像文件生成界面</source>
        <translation>SD Card Picture File Generator</translation>
    </message>
    <message>
        <source>第一步:</source>
        <translation>Step 1:</translation>
    </message>
    <message>
        <source>打开目录(&amp;D)</source>
        <translation>Open &amp;Directory</translation>
    </message>
    <message>
        <source>刷新图片(&amp;R)</source>
        <translation>&amp;Refresh Pictures</translation>
    </message>
    <message>
        <source>刷新(&amp;R)</source>
        <translation>&amp;Refresh</translation>
    </message>
    <message>
        <source>将jpg(或gif)图片拷贝到当前目录(或拖到下面的列表中)，然后点击刷新按钮；可以使用鼠标拖拽调整图片顺序；</source>
        <translation>Copy JPG (or GIF) pictures into the current directory (or drag them onto the list below), then click Refresh; drag the pictures with the mouse to change their order.</translation>
    </message>
    <message>
        <source>将jpg图片拷贝到当前目录(或拖到下面的列表中)，然后点击刷新按钮；可以使用鼠标拖拽调整图片顺序；</source>
        <translation>Copy JPG pictures into the current directory (or drag them onto the list below), then click Refresh; drag the pictures with the mouse to change their order.</translation>
    </message>
    <message>
        <source>第二步：鼠标拖拽调整图片顺序</source>
        <translation>Step 2: Drag the pictures with the mouse to change their order</translation>
    </message>
    <message>
        <source>第三步：生成图片数据</source>
        <translation>Step 3: Generate the picture data</translation>
    </message>
    <message>
        <source>文件名整理(&amp;T)</source>
        <translation>&amp;Tidy File Names</translation>
    </message>
    <message>
        <source>生成(&amp;G)</source>
        <translation>&amp;Generate</translation>
    </message>
    <message>
        <source>停止(&amp;S)</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>正在读取图片...</source>
        <translation>Reading pictures...</translation>
    </message>
    <message>
        <source>%1 幅图片, 目录: </source>
        <translation>%1 pictures, directory: </translation>
    </message>
    <message>
        <source>没有可以打开文件夹的文件管理器. 图片文件夹是: %1</source>
        <translation>No file manager can open the folder. The picture folder is: %1</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::SdIoWindow</name>
    <message>
        <source>1、SD卡（TF）在Lumetra中使用的是物理扇区读取，因此插到电脑，电脑会提示“没有被格式化，是否立即格式化”，请忽略即可！</source>
        <translation>1. Lumetra reads the SD (TF) card by physical sectors, so when you insert it into a computer, the computer will say it is &quot;not formatted&quot; and offer to format it now; just ignore this.</translation>
    </message>
    <message>
        <source>2、为了避免错选其他盘符导致的数据丢失，请在操作SD卡时，拔下其他所有的USB存储设备，包含移动硬盘、U盘、存储卡等！</source>
        <translation>2. To avoid losing data by picking the wrong drive, unplug all other USB storage devices (external hard disks, USB flash drives, memory cards, etc.) while working with the SD card.</translation>
    </message>
    <message>
        <source>3、市面上的TF卡以及读卡器质量参次不齐，请选用正品设备，否则会出现各种意想不到的错误！</source>
        <translation>3. TF cards and card readers on the market vary widely in quality; use genuine devices, or all kinds of unexpected errors may occur.</translation>
    </message>
    <message>
        <source>4、TF卡支持范围是128M ~ 8G</source>
        <translation>4. Supported TF card sizes: 128M ~ 8G</translation>
    </message>
    <message>
        <source>第%1步完成</source>
        <translation>Step %1 done</translation>
    </message>
    <message>
        <source>SD(TF)卡工具</source>
        <translation>SD (TF) Card Tool</translation>
    </message>
    <message>
        <source>说明:</source>
        <translation>Notes:</translation>
    </message>
    <message>
        <source>第一步：开始</source>
        <translation>Step 1: Start</translation>
    </message>
    <message>
        <source>第二步：插卡识别</source>
        <translation>Step 2: Insert and detect the card</translation>
    </message>
    <message>
        <source>第三步：检测是否格式化</source>
        <translation>Step 3: Check whether formatted</translation>
    </message>
    <message>
        <source>第四步：数据写入</source>
        <translation>Step 4: Write data</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>格式化</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>数据写入</source>
        <translation>Write Data</translation>
    </message>
    <message>
        <source>请拔下所有USB存储设备，包含Lumetra的TF卡，然后点击开始按钮</source>
        <translation>Unplug all USB storage devices, including the Lumetra TF card, then click Start</translation>
    </message>
    <message>
        <source>日志</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>系统设置:</source>
        <translation>System settings:</translation>
    </message>
    <message>
        <source>将rom数据写入TF卡以进行离线升级</source>
        <translation>Write ROM data to the TF card for offline upgrade</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::SdStartWindow</name>
    <message>
        <source>SD(TF)卡工具</source>
        <translation>SD (TF) Card Tool</translation>
    </message>
    <message>
        <source>生成SD卡所需要的图片信息</source>
        <translation>Generate Picture Data for the SD Card</translation>
    </message>
    <message>
        <source>生成SD卡Flush升级数据</source>
        <translation>Generate SD Card Flash Upgrade Data</translation>
    </message>
    <message>
        <source>初始化SD卡及数据写入</source>
        <translation>Initialize SD Card and Write Data</translation>
    </message>
    <message>
        <source>图片数据:</source>
        <translation>Picture data:</translation>
    </message>
    <message>
        <source>升级数据:</source>
        <translation>Upgrade data:</translation>
    </message>
    <message>
        <source>说明: SD(TF)卡工具属于工具,因此此项工具所产生的数据和工程文件无关,也就是说工程文件不包含SD卡数据,请单独备份!</source>
        <translation>Note: the SD (TF) card tool is a standalone tool, so the data it produces is independent of the project file; the project file does not contain the SD card data. Back it up separately.</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::SectorGrid</name>
    <message>
        <source>扇区图</source>
        <translation>Sector Map</translation>
    </message>
    <message>
        <source>已处理 %1, 相同 %2, 待发送 %3, 范围外 %4</source>
        <translation>Processed %1, unchanged %2, to send %3, out of range %4</translation>
    </message>
    <message>
        <source>尚未上传</source>
        <translation>Not uploaded yet</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::Splash</name>
    <message>
        <source>串口屏设计工具</source>
        <translation>Serial Display Design Tool</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::StartPage</name>
    <message>
        <source>模式选择</source>
        <translation>Choose Mode</translation>
    </message>
    <message>
        <source>当前未打开文件,您可以:</source>
        <translation>No file is open. You can:</translation>
    </message>
    <message>
        <source>创建一个新工程文件</source>
        <translation>Create a New Project File</translation>
    </message>
    <message>
        <source>打开一个已存在的工程文件</source>
        <translation>Open an Existing Project File</translation>
    </message>
    <message>
        <source>或者: 去互联网下载一个演示工程文件:</source>
        <translation>Or download a demo project file from the internet:</translation>
    </message>
    <message>
        <source>(双击下面列表的文件名自动下载打开）</source>
        <translation>(Double-click a file name in the list below to download and open it)</translation>
    </message>
    <message>
        <source>演示工程</source>
        <translation>Demo Projects</translation>
    </message>
    <message>
        <source>联机模式:</source>
        <translation>Online mode:</translation>
    </message>
    <message>
        <source>自动搜索串口</source>
        <translation>Search Serial Ports</translation>
    </message>
    <message>
        <source>手动连接</source>
        <translation>Manual Connect</translation>
    </message>
    <message>
        <source>非联机模式:</source>
        <translation>Offline mode:</translation>
    </message>
    <message>
        <source>屏幕分辨率:</source>
        <translation>Screen resolution:</translation>
    </message>
    <message>
        <source>存储器容量:</source>
        <translation>Memory size:</translation>
    </message>
    <message>
        <source>设置批界面</source>
        <translation>Set Up Pages</translation>
    </message>
    <message>
        <source>设置字体</source>
        <translation>Set Up Fonts</translation>
    </message>
    <message>
        <source>设置图片</source>
        <translation>Set Up Pictures</translation>
    </message>
    <message>
        <source>基本参数</source>
        <translation>Basic Parameters</translation>
    </message>
    <message>
        <source>请在本页左侧选择相对应的按钮.</source>
        <translation>Please choose the matching button on the left of this page.</translation>
    </message>
    <message>
        <source>下载日志</source>
        <translation>Download Log</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::StatementPalette</name>
    <message>
        <source>语句</source>
        <translation>Statements</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::SwatchButton</name>
    <message>
        <source>颜色号 %1</source>
        <translation>Colour number %1</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::TileList</name>
    <message>
        <source>图片列表</source>
        <translation>Picture List</translation>
    </message>
    <message>
        <source>无法读取: </source>
        <translation>Cannot read: </translation>
    </message>
    <message>
        <source>已损坏</source>
        <translation>Damaged</translation>
    </message>
    <message>
        <source>%1 幅图片</source>
        <translation>%1 pictures</translation>
    </message>
    <message>
        <source>, 当前: </source>
        <translation>, current: </translation>
    </message>
    <message>
        <source>; Ctrl+方向键移动当前图片</source>
        <translation>; Ctrl+arrow keys move the current picture</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::UploadWindow</name>
    <message>
        <source>范围外</source>
        <translation>Out of range</translation>
    </message>
    <message>
        <source>相同</source>
        <translation>Same</translation>
    </message>
    <message>
        <source>需发送</source>
        <translation>To send</translation>
    </message>
    <message>
        <source>已处理</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>数据上传/同步</source>
        <translation>Upload / Sync Data</translation>
    </message>
    <message>
        <source>自动全部数据同步:</source>
        <translation>Automatic full data sync:</translation>
    </message>
    <message>
        <source>开始同步(&amp;S)</source>
        <translation>&amp;Start Sync</translation>
    </message>
    <message>
        <source>分项数据上传：</source>
        <translation>Upload individual data:</translation>
    </message>
    <message>
        <source>上传24~64点阵小字库</source>
        <translation>Upload Small Fonts</translation>
    </message>
    <message>
        <source>上传页面信息</source>
        <translation>Upload Pages</translation>
    </message>
    <message>
        <source>上传图形信息</source>
        <translation>Upload Pictures</translation>
    </message>
    <message>
        <source>强制覆盖(&amp;F)</source>
        <translation>&amp;Force Overwrite</translation>
    </message>
    <message>
        <source>不比较校验值, 发送范围内的每个扇区</source>
        <translation>Do not compare check values; send every sector in the range</translation>
    </message>
    <message>
        <source>中止传输(&amp;T)</source>
        <translation>Stop &amp;Transfer</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>扇区计数</source>
        <translation>Sector count</translation>
    </message>
    <message>
        <source>正在获取信息....  </source>
        <translation>Getting information....  </translation>
    </message>
    <message>
        <source>4096/4096  发送 4096  擦除 4096  相同 4096</source>
        <translation>4096/4096  sent 4096  erased 4096  same 4096</translation>
    </message>
    <message>
        <source>传输日志</source>
        <translation>Transfer log</translation>
    </message>
    <message>
        <source>存储器扇区 (每格4KB):</source>
        <translation>Memory sectors (4 KB per cell):</translation>
    </message>
    <message>
        <source>传输已中止</source>
        <translation>Transfer stopped</translation>
    </message>
    <message>
        <source>%1/%2  发送 %3  擦除 %4  相同 %5</source>
        <translation>%1/%2  sent %3  erased %4  same %5</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::WebPageWindow</name>
    <message>
        <source>网页</source>
        <translation>Web Page</translation>
    </message>
    <message>
        <source>尚未打开网页.</source>
        <translation>No web page opened yet.</translation>
    </message>
    <message>
        <source>再次打开网页</source>
        <translation>Open Web Page Again</translation>
    </message>
    <message>
        <source>网页已在系统的浏览器中打开:</source>
        <translation>The web page was opened in the system browser:</translation>
    </message>
</context>
<context>
    <name>panelcraft::ui::Workbench</name>
    <message>
        <source>工程已导出到文件夹: %1</source>
        <translation>Project exported to the folder: %1</translation>
    </message>
    <message>
        <source>无法启动模拟显示屏: </source>
        <translation>Cannot start the emulated display: </translation>
    </message>
</context>
</TS>
