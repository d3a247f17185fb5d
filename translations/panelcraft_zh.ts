<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name>Cli</name>
    <message>
        <source>this needs an answer to: </source>
        <translation>需要回答: </translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 需要一个值</translation>
    </message>
    <message>
        <source>missing </source>
        <translation>缺少 </translation>
    </message>
    <message>
        <source>unexpected argument: </source>
        <translation>多余的参数: </translation>
    </message>
    <message>
        <source>text without a GBK form: </source>
        <translation>文字无法用GBK编码表示: </translation>
    </message>
    <message>
        <source>%1: not an allowed value: %2</source>
        <translation>%1: 不允许的值: %2</translation>
    </message>
    <message>
        <source>no project is open (use: project new NAME, or project open PATH)</source>
        <translation>没有打开的工程 (请用: project new NAME, 或 project open PATH)</translation>
    </message>
    <message>
        <source>--tool is clear, brightest, touch-calibration, touch-test, touch-info, sd-picture or terminal</source>
        <translation>--tool 只能是 clear, brightest, touch-calibration, touch-test, touch-info, sd-picture 或 terminal</translation>
    </message>
    <message>
        <source>--wait needs milliseconds</source>
        <translation>--wait 需要毫秒数</translation>
    </message>
    <message>
        <source>linetest needs --port and --baud</source>
        <translation>linetest 需要 --port 和 --baud</translation>
    </message>
    <message>
        <source>choose one of --all, --fonts, --pages, --pictures</source>
        <translation>--all, --fonts, --pages, --pictures 只能选一个</translation>
    </message>
    <message>
        <source>--fixed is for asc</source>
        <translation>--fixed 只用于 asc</translation>
    </message>
    <message>
        <source>--set for hz is gb2312, gbk or list</source>
        <translation>hz 的 --set 只能是 gb2312, gbk 或 list</translation>
    </message>
    <message>
        <source>--set for asc is all or list</source>
        <translation>asc 的 --set 只能是 all 或 list</translation>
    </message>
    <message>
        <source>asc or hz expected, not </source>
        <translation>应为 asc 或 hz, 而不是 </translation>
    </message>
    <message>
        <source>gbk16 takes on or off</source>
        <translation>gbk16 只能是 on 或 off</translation>
    </message>
    <message>
        <source>unknown fonts command: </source>
        <translation>未知的 fonts 命令: </translation>
    </message>
    <message>
        <source>no %1-pixel WenQuanYi Bitmap Song strike installed (package xfonts-wqy); name a bitmap font with --font%1</source>
        <translation>没有安装 %1 点的文泉驿点阵宋体 (软件包 xfonts-wqy); 请用 --font%1 指定一个点阵字体</translation>
    </message>
    <message>
        <source>srf.ini or srf.mb exists; --yes replaces them</source>
        <translation>srf.ini 或 srf.mb 已存在; 用 --yes 替换它们</translation>
    </message>
    <message>
        <source>unknown ime command: </source>
        <translation>未知的 ime 命令: </translation>
    </message>
    <message>
        <source>no catalogue entry: %1 (names are case-sensitive)</source>
        <translation>没有这条语句: %1 (名称区分大小写)</translation>
    </message>
    <message>
        <source>--baud needs a rate such as 115200</source>
        <translation>--baud 需要一个波特率, 例如 115200</translation>
    </message>
    <message>
        <source>commands:</source>
        <translation>命令:</translation>
    </message>
    <message>
        <source>The home (default $PANELCRAFT_HOME, else $XDG_DATA_HOME/panelcraft) holds the workspace temp/,
default.bin, ser.ini and sd/. Messages are in the interface&apos;s language: --lang, else the
setting kept in the home, else the system&apos;s (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).</source>
        <translation>程序目录 (默认 $PANELCRAFT_HOME, 否则 $XDG_DATA_HOME/panelcraft) 存放工作区 temp/、
default.bin、ser.ini 和 sd/。提示信息使用界面语言: --lang, 否则用程序目录中保存的设置,
否则用系统的语言 (LANGUAGE, LC_ALL, LC_MESSAGES, LANG)。</translation>
    </message>
    <message>
        <source>--lang takes zh or en</source>
        <translation>--lang 只能是 zh 或 en</translation>
    </message>
    <message>
        <source>unknown command: </source>
        <translation>未知的命令: </translation>
    </message>
    <message>
        <source>page number 1..128 expected: </source>
        <translation>页号应为 1..128: </translation>
    </message>
    <message>
        <source>no such file: </source>
        <translation>文件不存在: </translation>
    </message>
    <message>
        <source>import cancelled</source>
        <translation>导入已取消</translation>
    </message>
    <message>
        <source>unknown pages command: </source>
        <translation>未知的 pages 命令: </translation>
    </message>
    <message>
        <source>position %1 is not in the list (1 to %2)</source>
        <translation>位置 %1 不在列表中 (1 到 %2)</translation>
    </message>
    <message>
        <source>unknown pictures command: </source>
        <translation>未知的 pictures 命令: </translation>
    </message>
    <message>
        <source>a project is open: %1 (close it first: project close --save|--discard)</source>
        <translation>已经打开了一个工程: %1 (请先关闭: project close --save|--discard)</translation>
    </message>
    <message>
        <source>--save and --discard exclude each other</source>
        <translation>--save 和 --discard 不能同时使用</translation>
    </message>
    <message>
        <source>project set takes NAME or BAUD</source>
        <translation>project set 只能设置 NAME 或 BAUD</translation>
    </message>
    <message>
        <source>unknown project command: </source>
        <translation>未知的 project 命令: </translation>
    </message>
    <message>
        <source>unknown rom command: </source>
        <translation>未知的 rom 命令: </translation>
    </message>
    <message>
        <source>%1: neither a block device nor an image file</source>
        <translation>%1: 既不是块设备也不是映像文件</translation>
    </message>
    <message>
        <source>unknown sd card command: </source>
        <translation>未知的 sd card 命令: </translation>
    </message>
    <message>
        <source>unknown sd command: </source>
        <translation>未知的 sd 命令: </translation>
    </message>
    <message>
        <source>--size wants WxH, such as 480x272</source>
        <translation>--size 应为 宽x高, 例如 480x272</translation>
    </message>
    <message>
        <source>--size: width and height are 1 to 4096</source>
        <translation>--size: 宽和高为 1 到 4096</translation>
    </message>
    <message>
        <source>unknown option </source>
        <translation>未知的选项 </translation>
    </message>
    <message>
        <source>N is a page number 1 to 128</source>
        <translation>N 是页号 1 到 128</translation>
    </message>
    <message>
        <source>unknown store command: </source>
        <translation>未知的 store 命令: </translation>
    </message>
    <message>
        <source>--jobs needs a number of threads from 1 to 256</source>
        <translation>--jobs 需要线程数,1 到 256</translation>
    </message>
</context>
<context>
    <name>Emu</name>
    <message>
        <source>A virtual display on a pseudo-terminal linked at PATH. --pace: bytes take the time the line rate
gives them. --window: the display in a window (with a display server; without one it runs as
without --window). Messages are in the interface&apos;s language: --lang, else the system&apos;s.</source>
        <translation>链接在 PATH 的伪终端上的虚拟显示屏. --pace: 字节按线路波特率所需的时间传送. --window: 在窗口中显示
显示屏 (需要显示服务器; 没有时如同不带 --window 运行). 消息使用界面语言: --lang, 否则为系统的语言.</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 需要一个值</translation>
    </message>
    <message>
        <source>--size is WxH, each 1 to 999</source>
        <translation>--size 的格式是 宽x高, 各为 1 到 999</translation>
    </message>
    <message>
        <source>--memory is 2, 4, 8 or 16</source>
        <translation>--memory 是 2, 4, 8 或 16</translation>
    </message>
    <message>
        <source>--firmware reads like 5.55</source>
        <translation>--firmware 的格式像 5.55</translation>
    </message>
    <message>
        <source>--baud needs a rate</source>
        <translation>--baud 需要一个波特率</translation>
    </message>
    <message>
        <source>--serial is one word</source>
        <translation>--serial 是一个词(没有空格)</translation>
    </message>
    <message>
        <source>--faults does not read as a fault list</source>
        <translation>--faults 不是一个故障列表</translation>
    </message>
    <message>
        <source>--zoom is 1, 2, 3 or 4</source>
        <translation>--zoom 是 1, 2, 3 或 4</translation>
    </message>
    <message>
        <source>--lang is zh or en</source>
        <translation>--lang 是 zh 或 en</translation>
    </message>
    <message>
        <source>unknown option </source>
        <translation>未知的选项 </translation>
    </message>
    <message>
        <source>--link is needed</source>
        <translation>需要 --link</translation>
    </message>
    <message>
        <source>no display server (DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM): running without a window</source>
        <translation>没有显示服务器 (DISPLAY, WAYLAND_DISPLAY 或 QT_QPA_PLATFORM): 不带窗口运行</translation>
    </message>
    <message>
        <source>%1 -&gt; %2 at %3 baud</source>
        <translation>%1 -&gt; %2, 波特率 %3</translation>
    </message>
</context>
</TS>
